#include <Text/PrettyPrint/Boxes.hpp>

#include <algorithm>
#include <iostream>
#include <new>

#include <Kern/Unicode.hpp>
#include <Kern/Once.hpp>

namespace Text::PrettyPrint::Boxes {

namespace {

// Sizes are never checked, so their sums wrap around as machine integers do.
constexpr Int wrapAdd(Int a, Int b) noexcept {
  return static_cast<Int>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
// Positions while drawing stay within the Int range.
constexpr Int satAdd(Int a, Int b) noexcept {
  Int r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

}  // namespace

// ---- content ---------------------------------------------------------------------------------

const Kern::String& detail::noString() {
  static constinit Kern::Once<const Kern::String> s;
  return s.get([] { return Kern::String(); });
}
const std::vector<Box>& detail::noBoxes() {
  static constinit Kern::Once<const std::vector<Box>> v;
  return v.get([] { return std::vector<Box>(); });
}
const Box& detail::noBox() {
  static constinit Kern::Once<const Box> none;
  return none.get([] { return nullBox(); });
}

// The nodes are made as non-const objects (only shared as const), so the
// sole owner may empty them before they go.
void Content::releaseDeep() noexcept {
  std::vector<std::shared_ptr<const detail::ContentNode>> pending;
  try {
    pending.push_back(std::move(node_));
    while (!pending.empty()) {
      std::shared_ptr<const detail::ContentNode> n = std::move(pending.back());
      pending.pop_back();
      if (n.use_count() != 1) continue;
      auto take = [&pending](const Box& b) {
        auto& inner = const_cast<Content&>(b.content()).node_;
        if (inner) pending.push_back(std::move(inner));
      };
      if (n->kind == Kind::SubBox)
        take(static_cast<const detail::SubBoxNode&>(*n).box);
      else if (n->kind == Kind::Row || n->kind == Kind::Col)
        for (const Box& b : static_cast<const detail::BoxesNode&>(*n).boxes) take(b);
    }
  } catch (...) {
    // Out of memory for the list: what is left goes the ordinary way.
  }
}

// The drawing reads the node of a content whose kind it has just tested.
struct detail::ContentAccess {
  static const SubBoxNode& subBox(const Content& c) noexcept { return static_cast<const SubBoxNode&>(*c.node_); }
  static const TextNode& text(const Content& c) noexcept { return static_cast<const TextNode&>(*c.node_); }
};

// ---- building blocks -------------------------------------------------------------------------

Box nullBox() { return Box(0, 0, Blank{}); }
Box emptyBox(Int rows, Int cols) { return Box(rows, cols, Blank{}); }
Box char_(Char c) { return Box(1, 1, Text{Kern::String(1, c)}); }
Box text(Kern::StringView s) { return Box(1, static_cast<Int>(s.size()), Text{Kern::String(s)}); }
Box text(std::string_view utf8) {
  Kern::String s = Kern::fromUtf8(utf8);
  const Int n = static_cast<Int>(s.size());
  return Box(1, n, Text{std::move(s)});
}

// ---- placing ---------------------------------------------------------------------------------

Box align(Alignment h, Alignment v, Int rows, Int cols, const Box& b) {
  return Box(rows, cols, SubBox{h, v, b});
}
Box alignHoriz(Alignment a, Int cols, const Box& b) {
  return Box(b.rowsDim(), cols, SubBox{a, Alignment::AlignFirst, b});
}
Box alignVert(Alignment a, Int rows, const Box& b) {
  return Box(rows, b.colsDim(), SubBox{Alignment::AlignFirst, a, b});
}
namespace {
// d + n, computed when first asked for if d itself waits for that.
detail::Dim grown(const detail::Dim& d, Int n) {
  if (!d.isShared()) return wrapAdd(d.get(), n);
  return detail::Dim(detail::Dim::Shared::defer([d, n] { return std::array<Int, 2>{wrapAdd(d.get(), n), 0}; }), 0);
}
}  // namespace

Box moveUp(Int n, const Box& b) {
  return Box(grown(b.rowsDim(), n), b.colsDim(), SubBox{Alignment::AlignFirst, Alignment::AlignFirst, b});
}
Box moveDown(Int n, const Box& b) {
  return Box(grown(b.rowsDim(), n), b.colsDim(), SubBox{Alignment::AlignFirst, Alignment::AlignLast, b});
}
Box moveLeft(Int n, const Box& b) {
  return Box(b.rowsDim(), grown(b.colsDim(), n), SubBox{Alignment::AlignFirst, Alignment::AlignFirst, b});
}
Box moveRight(Int n, const Box& b) {
  return Box(b.rowsDim(), grown(b.colsDim(), n), SubBox{Alignment::AlignLast, Alignment::AlignFirst, b});
}

// ---- joining ---------------------------------------------------------------------------------

namespace {

// One pass: the sum of one size and the largest of the other (from 0).
// sum[0] is the sum, [1] the maximum.
detail::Dim::Shared sumAndMax(std::vector<Box> boxes, bool sumCols) {
  return detail::Dim::Shared::defer([boxes = std::move(boxes), sumCols] {
    Int sum = 0, max = 0;
    for (const Box& b : boxes) {
      sum = wrapAdd(sum, sumCols ? b.cols() : b.rows());
      const Int other = sumCols ? b.rows() : b.cols();
      if (other > max) max = other;
    }
    return std::array<Int, 2>{sum, max};
  });
}

std::vector<Box> interleave(std::vector<Box> boxes, const Box& sep) {
  if (boxes.size() < 2) return boxes;
  std::vector<Box> out;
  out.reserve(2 * boxes.size() - 1);
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    if (k != 0) out.push_back(sep);
    out.push_back(std::move(boxes[k]));
  }
  return out;
}

}  // namespace

Box hcat(Alignment a, std::vector<Box> boxes) {
  const detail::Dim::Shared sizes = sumAndMax(boxes, true);
  const detail::Dim rows(sizes, 1);
  for (Box& b : boxes) b = Box(rows, b.colsDim(), SubBox{Alignment::AlignFirst, a, b});
  return Box(rows, detail::Dim(sizes, 0), Row{std::move(boxes)});
}
Box vcat(Alignment a, std::vector<Box> boxes) {
  const detail::Dim::Shared sizes = sumAndMax(boxes, false);
  const detail::Dim cols(sizes, 1);
  for (Box& b : boxes) b = Box(b.rowsDim(), cols, SubBox{a, Alignment::AlignFirst, b});
  return Box(detail::Dim(sizes, 0), cols, Col{std::move(boxes)});
}
Box hsep(Int g, Alignment a, std::vector<Box> boxes) { return hcat(a, interleave(std::move(boxes), emptyBox(0, g))); }
Box vsep(Int g, Alignment a, std::vector<Box> boxes) { return vcat(a, interleave(std::move(boxes), emptyBox(g, 0))); }
Box punctuateH(Alignment a, const Box& p, std::vector<Box> boxes) { return hcat(a, interleave(std::move(boxes), p)); }
Box punctuateV(Alignment a, const Box& p, std::vector<Box> boxes) { return vcat(a, interleave(std::move(boxes), p)); }

Box beside(const Box& l, const Box& r) { return hcat(top, std::vector<Box>{l, r}); }
Box besideSpaced(const Box& l, const Box& r) { return hcat(top, std::vector<Box>{l, emptyBox(0, 1), r}); }
Box above(const Box& u, const Box& d) { return vcat(left, std::vector<Box>{u, d}); }
Box aboveSpaced(const Box& u, const Box& d) { return vcat(left, std::vector<Box>{u, emptyBox(1, 0), d}); }

// ---- rendering -------------------------------------------------------------------------------
//
// A box is drawn into a block of lines already filled with spaces: every
// step of the rendering rules moves a piece by an offset and cuts it to a
// rectangle, so each piece is written straight to its place. takeAligned
// over L items to n is the shift by lead(n) - lead(L) cut to [0, n), lead
// being the alignment's leading share.

namespace {

// k is a size of 0 or more; k + 1 would overflow at INT64_MAX.
Int lead(Alignment a, Int k) noexcept {
  switch (a) {
    case Alignment::AlignFirst:
      return 0;
    case Alignment::AlignCenter1:
      return k / 2 + (k & 1);
    case Alignment::AlignCenter2:
      return k / 2;
    case Alignment::AlignLast:
      return k;
  }
  return 0;
}

struct Clip {
  Int y0, y1, x0, x1;  // [y0, y1) by [x0, x1)
  [[nodiscard]] bool empty() const noexcept { return y0 >= y1 || x0 >= x1; }
};

// A piece to draw: content drawn at size (r, c) with its top-left corner at
// (y, x), inside clip.
struct Job {
  const Content* content;
  Int r, c, y, x;
  Clip clip;
};

// Draws the lines [first, first + count) of a box of width w into out,
// each line w characters and a newline, the block filled with spaces
// beforehand. A chain of boxes placed in one another is followed in place;
// rows and columns wait on a stack until their boxes are drawn.
void draw(const Box& b, Int first, Int count, Int w, Char* out) {
  const Int stride = w + 1;
  std::vector<Job> joins;
  auto cut = [](const Job& j) {
    return Clip{std::max(j.clip.y0, j.y), std::min(j.clip.y1, satAdd(j.y, std::max<Int>(j.r, 0))),
                std::max(j.clip.x0, j.x), std::min(j.clip.x1, satAdd(j.x, std::max<Int>(j.c, 0)))};
  };
  auto run = [&](Job j) {
    Clip k = cut(j);
    for (;;) {
      if (k.empty()) return;
      const Content& c = *j.content;
      switch (c.kind()) {
        case Content::Kind::Blank:
          return;
        case Content::Kind::Text: {
          if (j.y < k.y0 || j.y >= k.y1) return;
          const Kern::String& s = detail::ContentAccess::text(c).string;
          // By columns of the block: the text's own start may lie far
          // outside it, and so may k.x0 - j.x outside the Int range.
          const Int to = std::min(k.x1, satAdd(j.x, static_cast<Int>(s.size())));
          Char* line = out + (j.y - first) * stride;
          for (Int x = k.x0; x < to; ++x) line[x] = s[static_cast<std::size_t>(x - j.x)];
          return;
        }
        case Content::Kind::SubBox: {
          const detail::SubBoxNode& node = detail::ContentAccess::subBox(c);
          const Box& e = node.box;
          const Content& inner = e.content();
          if (inner.kind() == Content::Kind::Blank) return;
          const Int r = e.rows(), cw = e.cols();
          if (r == j.r && cw == j.c) {
            // Already the box's size (what the joins wrap): nothing moves, the cut stays.
            j.content = &inner;
            continue;
          }
          const Int dy = lead(node.vertical, j.r) - lead(node.vertical, std::max<Int>(r, 0));
          const Int dx = lead(node.horizontal, j.c) - lead(node.horizontal, std::max<Int>(cw, 0));
          j = {&inner, r, cw, satAdd(j.y, dy), satAdd(j.x, dx), k};
          k = cut(j);
          continue;
        }
        case Content::Kind::Row:
        case Content::Kind::Col:
          j.clip = k;
          joins.push_back(j);
          return;
      }
    }
  };
  run({&b.content(), b.rows(), b.cols(), 0, 0, {first, satAdd(first, count), 0, w}});
  while (!joins.empty()) {
    const Job j = joins.back();
    joins.pop_back();
    const std::vector<Box>& boxes = j.content->boxes();
    const Clip& k = j.clip;
    // A row lays its boxes out along x at its height, a column along y at its width.
    const bool row = j.content->kind() == Content::Kind::Row;
    Int pos = row ? j.x : j.y;
    const Int start = row ? k.x0 : k.y0, end = row ? k.x1 : k.y1;
    for (std::size_t i = 0; i < boxes.size() && pos < end; ++i) {
      const Box& e = boxes[i];
      const Int size = row ? e.cols() : e.rows();
      const Int next = satAdd(pos, std::max<Int>(size, 0));
      if (next > start)
        run(row ? Job{&e.content(), j.r, size, j.y, pos, k} : Job{&e.content(), size, j.c, pos, j.x, k});
      pos = next;
    }
  }
}

// A block of count lines of w spaces, each followed by a newline.
Kern::String blankBlock(Int count, Int w) {
  if (count == 0) return {};
  Int stride, size;
  if (__builtin_add_overflow(w, 1, &stride) || __builtin_mul_overflow(count, stride, &size) ||
      size > static_cast<Int>(Kern::String().max_size()))
    throw std::bad_alloc();
  Kern::String s(static_cast<std::size_t>(size), U' ');
  for (Int i = 1; i <= count; ++i) s[static_cast<std::size_t>(i * stride - 1)] = U'\n';
  return s;
}

}  // namespace

Kern::String render(const Box& b) {
  const Int r = std::max<Int>(b.rows(), 0), w = std::max<Int>(b.cols(), 0);
  Kern::String s = blankBlock(r, w);
  if (r > 0 && w > 0) draw(b, 0, r, w, s.data());
  return s;
}

std::vector<Kern::String> renderBox(const Box& b) {
  const Int r = std::max<Int>(b.rows(), 0), w = std::max<Int>(b.cols(), 0);
  const Kern::String s = render(b);
  std::vector<Kern::String> lines;
  lines.reserve(static_cast<std::size_t>(r));
  for (Int i = 0; i < r; ++i) lines.emplace_back(s, static_cast<std::size_t>(i * (w + 1)), static_cast<std::size_t>(w));
  return lines;
}

void printBox(const Box& b) {
  const Int r = std::max<Int>(b.rows(), 0), w = std::max<Int>(b.cols(), 0);
  // About a megabyte of characters per band; a line too long for any
  // band is one band of one line, which blankBlock refuses.
  const Int band = w < (Int{1} << 18) ? (Int{1} << 18) / (w + 1) : 1;
  std::string bytes;
  for (Int first = 0; first < r; first += band) {
    const Int count = std::min(band, r - first);
    Kern::String s = blankBlock(count, w);
    if (w > 0) draw(b, first, count, w, s.data());
    bytes.clear();
    Kern::appendToUtf8(s, bytes);
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

// ---- paragraphs ------------------------------------------------------------------------------

std::vector<Kern::String> flow(Int w, Kern::StringView t) {
  // Greedy filling: a line takes the next word while its length plus one
  // plus the word's stays within w; an empty line takes any word.
  std::vector<Kern::String> lines;
  Kern::String line;
  Int len = 0;
  bool any = false;
  auto finish = [&] {
    if (w <= 0)
      line.clear();
    else if (static_cast<Int>(line.size()) > w)
      line.resize(static_cast<std::size_t>(w));
    lines.push_back(std::move(line));
    line.clear();
  };
  std::size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && Kern::isSpace(t[i])) ++i;
    if (i == t.size()) break;
    const std::size_t start = i;
    while (i < t.size() && !Kern::isSpace(t[i])) ++i;
    const Kern::StringView word = t.substr(start, i - start);
    const Int wl = static_cast<Int>(word.size());
    if (!any) {
      line.assign(word);
      len = wl;
      any = true;
    } else if (wrapAdd(wrapAdd(len, 1), wl) <= w) {
      line.push_back(U' ');
      line.append(word);
      len = wrapAdd(wrapAdd(len, 1), wl);
    } else {
      finish();
      line.assign(word);
      len = wl;
    }
  }
  if (any) finish();
  return lines;
}
std::vector<Kern::String> flow(Int w, std::string_view utf8) { return flow(w, Kern::StringView(Kern::fromUtf8(utf8))); }

namespace {
// rows by the longest line, the lines aligned by a within it.
Box linesBox(Alignment a, Int rows, const std::vector<Kern::String>& ls, std::size_t from, std::size_t to) {
  std::vector<Box> texts;
  texts.reserve(to - from);
  for (std::size_t k = from; k < to; ++k) texts.push_back(text(Kern::StringView(ls[k])));
  const Box v = vcat(a, std::move(texts));
  return Box(rows, v.colsDim(), SubBox{Alignment::AlignFirst, Alignment::AlignFirst, v});
}
}  // namespace

Box para(Alignment a, Int w, Kern::StringView t) {
  const std::vector<Kern::String> ls = flow(w, t);
  return linesBox(a, static_cast<Int>(ls.size()), ls, 0, ls.size());
}
Box para(Alignment a, Int w, std::string_view utf8) { return para(a, w, Kern::StringView(Kern::fromUtf8(utf8))); }

std::vector<Box> columns(Alignment a, Int w, Int h, Kern::StringView t) {
  std::vector<Box> out;
  if (h <= 0) return out;
  const std::vector<Kern::String> ls = flow(w, t);
  const std::size_t step = static_cast<std::size_t>(h);
  for (std::size_t from = 0; from < ls.size(); from += std::min(step, ls.size() - from))
    out.push_back(linesBox(a, h, ls, from, from + std::min(step, ls.size() - from)));
  return out;
}
std::vector<Box> columns(Alignment a, Int w, Int h, std::string_view utf8) {
  return columns(a, w, h, Kern::StringView(Kern::fromUtf8(utf8)));
}

std::ostream& operator<<(std::ostream& os, Alignment a) { return Kern::showTo(os, a); }
std::ostream& operator<<(std::ostream& os, const Content& c) { return Kern::showTo(os, c); }
std::ostream& operator<<(std::ostream& os, const Box& b) { return Kern::showTo(os, b); }

}  // namespace Text::PrettyPrint::Boxes

// ---- text forms --------------------------------------------------------------------------------

namespace B = Text::PrettyPrint::Boxes;

void Kern::Show<B::Alignment>::showsPrec(int, B::Alignment a, Kern::String& out) {
  static constexpr const char* names[] = {"AlignFirst", "AlignCenter1", "AlignCenter2", "AlignLast"};
  Kern::showString(names[static_cast<int>(a)], out);
}

namespace {

// The text forms of a box and of its content nest as deeply as the box, so
// they are written from a stack of what is left to write rather than by
// recursion.
class ShowWalk {
 public:
  explicit ShowWalk(Kern::String& out) : out_(out) {}
  void box(int d, const B::Box& b) { run({Step::Box, d, &b, nullptr, 0, nullptr}); }
  void content(int d, const B::Content& c) { run({Step::Content, d, nullptr, &c, 0, nullptr}); }

 private:
  struct Step {
    // A box or a content at precedence d; the rest of a Row's or Col's list
    // from index next; or text written as it is.
    enum Kind : std::uint8_t { Box, Content, List, Literal } kind;
    int d;
    const B::Box* b;
    const B::Content* c;
    std::size_t next;
    const char32_t* literal;
  };

  void run(Step first) {
    stack_.push_back(first);
    while (!stack_.empty()) {
      const Step s = stack_.back();
      stack_.pop_back();
      switch (s.kind) {
        case Step::Box:
          showBox(s.d, *s.b);
          break;
        case Step::Content:
          showContent(s.d, *s.c);
          break;
        case Step::List:
          showListRest(s.d, *s.c, s.next);
          break;
        case Step::Literal:
          out_.append(s.literal);
          break;
      }
    }
  }
  void then(const char32_t* literal) { stack_.push_back({Step::Literal, 0, nullptr, nullptr, 0, literal}); }

  // Box {rows = r, cols = c, content = ...}, as the record form writes it.
  void showBox(int d, const B::Box& b) {
    const B::Int rows = b.rows(), cols = b.cols();
    if (d >= 11) out_.push_back(U'(');
    out_.append(U"Box {rows = ");
    Kern::Show<B::Int>::showsPrec(0, rows, out_);
    out_.append(U", cols = ");
    Kern::Show<B::Int>::showsPrec(0, cols, out_);
    out_.append(U", content = ");
    then(d >= 11 ? U"})" : U"}");
    stack_.push_back({Step::Content, 0, nullptr, &b.content(), 0, nullptr});
  }

  void showContent(int d, const B::Content& c) {
    using K = B::Content::Kind;
    const bool paren = d >= 11;
    switch (c.kind()) {
      case K::Blank:
        out_.append(U"Blank");
        return;
      case K::Text:
        if (paren) out_.push_back(U'(');
        out_.append(U"Text ");
        Kern::showsPrec(11, c.string(), out_);
        if (paren) out_.push_back(U')');
        return;
      case K::Row:
      case K::Col:
        if (paren) out_.push_back(U'(');
        out_.append(c.kind() == K::Row ? U"Row [" : U"Col [");
        stack_.push_back({Step::List, d, nullptr, &c, 0, nullptr});
        return;
      case K::SubBox:
        if (paren) out_.push_back(U'(');
        out_.append(U"SubBox ");
        Kern::Show<B::Alignment>::showsPrec(11, c.horizontal(), out_);
        out_.push_back(U' ');
        Kern::Show<B::Alignment>::showsPrec(11, c.vertical(), out_);
        out_.push_back(U' ');
        if (paren) then(U")");
        stack_.push_back({Step::Box, 11, &c.box(), nullptr, 0, nullptr});
        return;
    }
  }

  // The boxes of a list from next on, each at precedence 0, then its end.
  void showListRest(int d, const B::Content& c, std::size_t next) {
    const std::vector<B::Box>& boxes = c.boxes();
    if (next == boxes.size()) {
      out_.append(d >= 11 ? U"])" : U"]");
      return;
    }
    if (next != 0) out_.push_back(U',');
    stack_.push_back({Step::List, d, nullptr, &c, next + 1, nullptr});
    stack_.push_back({Step::Box, 0, &boxes[next], nullptr, 0, nullptr});
  }

  Kern::String& out_;
  std::vector<Step> stack_;
};

}  // namespace

void Kern::Show<B::Content>::showsPrec(int d, const B::Content& c, Kern::String& out) { ShowWalk(out).content(d, c); }

void Kern::Show<B::Box>::showsPrec(int d, const B::Box& b, Kern::String& out) { ShowWalk(out).box(d, b); }
