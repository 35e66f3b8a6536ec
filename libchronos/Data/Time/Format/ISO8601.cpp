#include <Data/Time/Format/ISO8601.hpp>

namespace Data::Time::Format {

const Format<Unit>& dashFormat() {
  static const Format<Unit> f = literalFormat(U"-");
  return f;
}

const Format<Unit>& colonFormat() {
  static const Format<Unit> f = literalFormat(U":");
  return f;
}

Format<Unit> dashIn(FormatExtension fe) { return fe == FormatExtension::ExtendedFormat ? dashFormat() : pUnit(); }
Format<Unit> colonIn(FormatExtension fe) { return fe == FormatExtension::ExtendedFormat ? colonFormat() : pUnit(); }

}  // namespace Data::Time::Format
