// Boxes of plain text: built from strings, placed inside larger boxes with
// an alignment, joined side by side or one above another, and rendered to
// lines in which every piece is padded or cut to the size recorded for it.
//
// A box records its rows and columns and a description of its content.
// Sizes are signed and never checked: a box may record a negative size, and
// its content may be larger or smaller than it. One code point is one column,
// whatever it is (a newline or a tab included); there is no display width.
// The sizes of hcat and vcat are computed when first asked for, and the
// wrapped boxes of their content share that one computation.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Show.hpp>

namespace Text::PrettyPrint::Boxes {

using Int = std::int64_t;
using Kern::Char;

// Along a horizontal axis the first is the left and the last the right;
// along a vertical one the first is the top. The two centres differ only in
// where an odd unit of padding or cutting goes.
enum class Alignment : std::uint8_t { AlignFirst, AlignCenter1, AlignCenter2, AlignLast };

inline constexpr Alignment AlignFirst = Alignment::AlignFirst;
inline constexpr Alignment AlignCenter1 = Alignment::AlignCenter1;
inline constexpr Alignment AlignCenter2 = Alignment::AlignCenter2;
inline constexpr Alignment AlignLast = Alignment::AlignLast;
inline constexpr Alignment top = Alignment::AlignFirst;
inline constexpr Alignment left = Alignment::AlignFirst;
inline constexpr Alignment bottom = Alignment::AlignLast;
inline constexpr Alignment right = Alignment::AlignLast;
inline constexpr Alignment center1 = Alignment::AlignCenter1;
inline constexpr Alignment center2 = Alignment::AlignCenter2;

class Box;
struct Blank;
struct Text;
struct Row;
struct Col;
struct SubBox;

namespace detail {
struct ContentNode;
struct ContentAccess;
// One size of a box: a plain Int, or one of the two sizes of a join,
// computed once on first demand and shared.
class Dim {
 public:
  using Shared = Kern::Lazy<std::array<Int, 2>>;
  Dim(Int v) noexcept : value_(v) {}
  Dim(Shared s, int which) : value_(which), shared_(std::move(s)) {}
  [[nodiscard]] Int get() const { return shared_ ? (**shared_)[static_cast<std::size_t>(value_)] : value_; }
  [[nodiscard]] bool isShared() const noexcept { return shared_.has_value(); }

 private:
  Int value_;  // the size, or which of the shared pair
  std::optional<Shared> shared_;
};
}  // namespace detail

// What is drawn inside a box: Blank, Text, Row, Col or SubBox, in that order.
class Content {
 public:
  enum class Kind : std::uint8_t { Blank, Text, Row, Col, SubBox };
  // Each constructor converts to the content it makes.
  Content() noexcept = default;  // Blank
  Content(Blank) noexcept;
  Content(Text t);
  Content(Row r);
  Content(Col c);
  Content(SubBox s);
  Content(const Content&) = default;
  Content(Content&&) noexcept = default;
  Content& operator=(const Content&) = default;
  Content& operator=(Content&&) noexcept = default;
  // Releasing the last reference to a deep box takes it apart one node at a
  // time, so that a chain of a million joins does not exhaust the stack.
  ~Content() {
    if (node_ && node_.use_count() == 1) releaseDeep();
  }

  [[nodiscard]] Kind kind() const noexcept;
  // The string of a Text.
  [[nodiscard]] const Kern::String& string() const;
  // The boxes of a Row or a Col.
  [[nodiscard]] const std::vector<Box>& boxes() const;
  // The alignments and the box of a SubBox.
  [[nodiscard]] Alignment horizontal() const noexcept;
  [[nodiscard]] Alignment vertical() const noexcept;
  [[nodiscard]] const Box& box() const;

 private:
  friend struct detail::ContentAccess;
  void releaseDeep() noexcept;
  std::shared_ptr<const detail::ContentNode> node_;  // null for Blank
};

class Box {
 public:
  // The record itself, with no check.
  Box(Int rows, Int cols, Content content) : rows_(rows), cols_(cols), content_(std::move(content)) {}
  // A string converts to a box as `text` makes it.
  template <class S>
  requires(std::is_convertible_v<const S&, Kern::StringView> || std::is_convertible_v<const S&, std::string_view>)
  Box(const S& s);

  [[nodiscard]] Int rows() const { return rows_.get(); }
  [[nodiscard]] Int cols() const { return cols_.get(); }
  [[nodiscard]] const Content& content() const noexcept { return content_; }

  // A box whose sizes are shared cells (what the joins make).
  Box(detail::Dim rows, detail::Dim cols, Content content)
      : rows_(std::move(rows)), cols_(std::move(cols)), content_(std::move(content)) {}
  [[nodiscard]] const detail::Dim& rowsDim() const noexcept { return rows_; }
  [[nodiscard]] const detail::Dim& colsDim() const noexcept { return cols_; }

 private:
  detail::Dim rows_, cols_;
  Content content_;
};

// The constructors of Content.
struct Blank {};
struct Text {
  Kern::String string;
};
struct Row {
  std::vector<Box> boxes;
};
struct Col {
  std::vector<Box> boxes;
};
struct SubBox {
  Alignment horizontal;
  Alignment vertical;
  Box box;
};

namespace detail {
// One node per kind, so that each holds only its own fields.
struct ContentNode {
  Content::Kind kind;
  Alignment horizontal = Alignment::AlignFirst, vertical = Alignment::AlignFirst;
};
struct TextNode : ContentNode {
  Kern::String string;
};
struct BoxesNode : ContentNode {
  std::vector<Box> boxes;
};
struct SubBoxNode : ContentNode {
  Box box;
};
}  // namespace detail

inline Content::Content(Blank) noexcept {}
inline Content::Content(Text t)
    : node_(std::make_shared<detail::TextNode>(detail::TextNode{{Kind::Text}, std::move(t.string)})) {}
inline Content::Content(Row r)
    : node_(std::make_shared<detail::BoxesNode>(detail::BoxesNode{{Kind::Row}, std::move(r.boxes)})) {}
inline Content::Content(Col c)
    : node_(std::make_shared<detail::BoxesNode>(detail::BoxesNode{{Kind::Col}, std::move(c.boxes)})) {}
inline Content::Content(SubBox s)
    : node_(std::make_shared<detail::SubBoxNode>(
          detail::SubBoxNode{{Kind::SubBox, s.horizontal, s.vertical}, std::move(s.box)})) {}
inline Content::Kind Content::kind() const noexcept { return node_ ? node_->kind : Kind::Blank; }

// What the accessors give for a content of another kind.
namespace detail {
const Kern::String& noString();
const std::vector<Box>& noBoxes();
const Box& noBox();
}  // namespace detail

inline const Kern::String& Content::string() const {
  return kind() == Kind::Text ? static_cast<const detail::TextNode&>(*node_).string : detail::noString();
}
inline const std::vector<Box>& Content::boxes() const {
  const Kind k = kind();
  return k == Kind::Row || k == Kind::Col ? static_cast<const detail::BoxesNode&>(*node_).boxes : detail::noBoxes();
}
inline Alignment Content::horizontal() const noexcept { return node_ ? node_->horizontal : Alignment::AlignFirst; }
inline Alignment Content::vertical() const noexcept { return node_ ? node_->vertical : Alignment::AlignFirst; }
inline const Box& Content::box() const {
  return kind() == Kind::SubBox ? static_cast<const detail::SubBoxNode&>(*node_).box : detail::noBox();
}

// ---- building blocks -----------------------------------------------------------------------

// 0 by 0, Blank.
[[nodiscard]] Box nullBox();
// rows by cols, Blank.
[[nodiscard]] Box emptyBox(Int rows, Int cols);
// `char`: 1 by 1, the one character.
[[nodiscard]] Box char_(Char c);
// 1 row, as many columns as the string has code points, the string unchanged
// (a newline in it is an ordinary character).
[[nodiscard]] Box text(Kern::StringView s);
[[nodiscard]] Box text(std::string_view utf8);

template <class S>
requires(std::is_convertible_v<const S&, Kern::StringView> || std::is_convertible_v<const S&, std::string_view>)
Box::Box(const S& s) : Box(text(s)) {}

// ---- placing a box inside another ----------------------------------------------------------

[[nodiscard]] Box align(Alignment h, Alignment v, Int rows, Int cols, const Box& b);
[[nodiscard]] Box alignHoriz(Alignment a, Int cols, const Box& b);
[[nodiscard]] Box alignVert(Alignment a, Int rows, const Box& b);
// n blank rows below, n above, n blank columns to the right, n to the left;
// a negative n cuts on that side instead.
[[nodiscard]] Box moveUp(Int n, const Box& b);
[[nodiscard]] Box moveDown(Int n, const Box& b);
[[nodiscard]] Box moveLeft(Int n, const Box& b);
[[nodiscard]] Box moveRight(Int n, const Box& b);

// ---- joining boxes -------------------------------------------------------------------------

namespace detail {
template <class R>
concept Boxes = requires(const R& r) {
  std::begin(r);
  std::end(r);
  requires std::is_convertible_v<decltype(*std::begin(r)), const Box&>;
};
template <class R>
std::vector<Box> toVector(const R& r) {
  return std::vector<Box>(std::begin(r), std::end(r));
}
}  // namespace detail

// Side by side: rows the largest of theirs (at least 0), cols their sum;
// each box wrapped as alignVert a rows b.
[[nodiscard]] Box hcat(Alignment a, std::vector<Box> boxes);
// One above another: rows their sum, cols the largest (at least 0); each box
// wrapped as alignHoriz a cols b.
[[nodiscard]] Box vcat(Alignment a, std::vector<Box> boxes);
// With emptyBox 0 g (hsep) or emptyBox g 0 (vsep) between neighbours.
[[nodiscard]] Box hsep(Int g, Alignment a, std::vector<Box> boxes);
[[nodiscard]] Box vsep(Int g, Alignment a, std::vector<Box> boxes);
// With p between neighbours.
[[nodiscard]] Box punctuateH(Alignment a, const Box& p, std::vector<Box> boxes);
[[nodiscard]] Box punctuateV(Alignment a, const Box& p, std::vector<Box> boxes);

// Any other sequence of boxes, taken in its order.
template <detail::Boxes R>
requires(!std::is_same_v<std::remove_cvref_t<R>, std::vector<Box>>)
[[nodiscard]] Box hcat(Alignment a, const R& boxes) { return hcat(a, detail::toVector(boxes)); }
template <detail::Boxes R>
requires(!std::is_same_v<std::remove_cvref_t<R>, std::vector<Box>>)
[[nodiscard]] Box vcat(Alignment a, const R& boxes) { return vcat(a, detail::toVector(boxes)); }
template <detail::Boxes R>
requires(!std::is_same_v<std::remove_cvref_t<R>, std::vector<Box>>)
[[nodiscard]] Box hsep(Int g, Alignment a, const R& boxes) { return hsep(g, a, detail::toVector(boxes)); }
template <detail::Boxes R>
requires(!std::is_same_v<std::remove_cvref_t<R>, std::vector<Box>>)
[[nodiscard]] Box vsep(Int g, Alignment a, const R& boxes) { return vsep(g, a, detail::toVector(boxes)); }
template <detail::Boxes R>
requires(!std::is_same_v<std::remove_cvref_t<R>, std::vector<Box>>)
[[nodiscard]] Box punctuateH(Alignment a, const Box& p, const R& boxes) {
  return punctuateH(a, p, detail::toVector(boxes));
}
template <detail::Boxes R>
requires(!std::is_same_v<std::remove_cvref_t<R>, std::vector<Box>>)
[[nodiscard]] Box punctuateV(Alignment a, const Box& p, const R& boxes) {
  return punctuateV(a, p, detail::toVector(boxes));
}

// The operators: `<>` is beside (hcat top), `<+>` besideSpaced (one column
// between), `//` above (vcat left), `/+/` aboveSpaced (one row between).
[[nodiscard]] Box beside(const Box& l, const Box& r);
[[nodiscard]] Box besideSpaced(const Box& l, const Box& r);
[[nodiscard]] Box above(const Box& u, const Box& d);
[[nodiscard]] Box aboveSpaced(const Box& u, const Box& d);

// ---- rendering -----------------------------------------------------------------------------
//
// A box whose lines do not fit in memory, or whose width leaves no room for
// the newline after it (INT64_MAX columns), raises std::bad_alloc.

// Exactly max(rows, 0) lines of exactly max(cols, 0) characters each.
[[nodiscard]] std::vector<Kern::String> renderBox(const Box& b);
// Every line followed by a newline.
[[nodiscard]] Kern::String render(const Box& b);
// Writes render b to standard output as UTF-8, a band of lines at a time, so
// a tall box is never held whole.
void printBox(const Box& b);

// ---- paragraphs ----------------------------------------------------------------------------

// A word and its number of characters.
struct Word {
  Int wLen;
  Kern::String getWord;
};
// A line: its printed length and its words, the most recently added first.
struct Line {
  Int lLen;
  std::vector<Word> getWords;
};
// The finished lines (the most recent first) and the line being filled.
struct ParaContent {
  std::vector<Line> fullLines;
  Line lastLine;
};
// The constructor of ParaContent.
[[nodiscard]] inline ParaContent Block(std::vector<Line> fullLines, Line lastLine) {
  return ParaContent{std::move(fullLines), std::move(lastLine)};
}
struct Para {
  Int paraWidth;
  ParaContent paraContent;
};

// The words of the text (runs of non-space characters) filled greedily into
// lines of at most w characters; a word longer than w stands alone, cut.
[[nodiscard]] std::vector<Kern::String> flow(Int w, Kern::StringView text);
[[nodiscard]] std::vector<Kern::String> flow(Int w, std::string_view utf8);
// One box of the lines of flow w, aligned by a within the longest line.
[[nodiscard]] Box para(Alignment a, Int w, Kern::StringView text);
[[nodiscard]] Box para(Alignment a, Int w, std::string_view utf8);
// Boxes of h rows each, holding consecutive groups of h lines of flow w; no
// boxes when h is 0 or less.
[[nodiscard]] std::vector<Box> columns(Alignment a, Int w, Int h, Kern::StringView text);
[[nodiscard]] std::vector<Box> columns(Alignment a, Int w, Int h, std::string_view utf8);

}  // namespace Text::PrettyPrint::Boxes

// ---- text forms ------------------------------------------------------------------------------
//
// A box's text form is written without recursion, so a box nested a million
// levels deep shows as it renders.

template <>
struct Kern::Show<Text::PrettyPrint::Boxes::Alignment> : Kern::ShowDefaults<Text::PrettyPrint::Boxes::Alignment> {
  static void showsPrec(int d, Text::PrettyPrint::Boxes::Alignment a, Kern::String& out);
};
template <>
struct Kern::Show<Text::PrettyPrint::Boxes::Content> : Kern::ShowDefaults<Text::PrettyPrint::Boxes::Content> {
  static void showsPrec(int d, const Text::PrettyPrint::Boxes::Content& c, Kern::String& out);
};
template <>
struct Kern::Show<Text::PrettyPrint::Boxes::Box> : Kern::ShowDefaults<Text::PrettyPrint::Boxes::Box> {
  static void showsPrec(int d, const Text::PrettyPrint::Boxes::Box& b, Kern::String& out);
};

namespace Text::PrettyPrint::Boxes {
std::ostream& operator<<(std::ostream& os, Alignment a);
std::ostream& operator<<(std::ostream& os, const Content& c);
std::ostream& operator<<(std::ostream& os, const Box& b);
}  // namespace Text::PrettyPrint::Boxes
