/*
 * Recognises the opening word of a list's text form and tells which variant it is by appending at
 * most one result; a failed match appends none.
 */
#include <Data/Primitive/Internal/Read.hpp>
#include <Kern/Once.hpp>

namespace Data::Primitive::Internal {

Kern::ReadP<Tag> lexTag() {
  static constinit Kern::Once<const Kern::ReadP<Tag>> p;
  return p.get([] {
    return Kern::ReadP<Tag>([](Kern::StringView in, std::size_t pos, Kern::ReadResults<Tag>& out) {
      static constexpr Kern::StringView word = U"fromList";
      if (in.substr(pos, word.size()) != word) return;
      std::size_t at = pos + word.size();
      if (at < in.size() && in[at] == U'N' && at + 1 < in.size()) {
        const Kern::Char next = in[at + 1];
        if (next >= U'0' && next <= U'9') return;
        // From position 0, "fromListN [" ends at 9 and "fromList [" at 8.
        out.emplace_back(Tag::FromListNTag, at + 1);
        return;
      }
      out.emplace_back(Tag::FromListTag, at);
    });
  });
}

}  // namespace Data::Primitive::Internal
