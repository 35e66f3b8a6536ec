/*
 * Builds the default locale and two ready-made formats, and orders, shows and hashes a TimeLocale.
 * A locale is plain data whose name lists are read by position, so their order matters. Equality
 * is defaulted in the header, but the ordering, the shown record and the hash each spell the
 * fields out by hand, so a field added to the struct must be added to all three here.
 */
#include <Data/Time/Format/Locale.hpp>

#include <ostream>
#include <Kern/Once.hpp>

namespace Data::Time::Format {

// The first field that differs decides, taken in the order of declaration.
std::strong_ordering operator<=>(const TimeLocale& a, const TimeLocale& b) {
  // Field by field; lists lexicographically, a proper prefix first.
  auto cmp = [](const auto& x, const auto& y) { return std::compare_three_way()(x, y); };
  if (auto c = cmp(a.wDays, b.wDays); c != 0) return c;
  if (auto c = cmp(a.months, b.months); c != 0) return c;
  if (auto c = cmp(a.amPm, b.amPm); c != 0) return c;
  if (auto c = cmp(a.dateTimeFmt, b.dateTimeFmt); c != 0) return c;
  if (auto c = cmp(a.dateFmt, b.dateFmt); c != 0) return c;
  if (auto c = cmp(a.timeFmt, b.timeFmt); c != 0) return c;
  if (auto c = cmp(a.time12Fmt, b.time12Fmt); c != 0) return c;
  return std::lexicographical_compare_three_way(a.knownTimeZones.begin(), a.knownTimeZones.end(),
                                                b.knownTimeZones.begin(), b.knownTimeZones.end(),
                                                [](const TimeZone& x, const TimeZone& y) {
                                                  // Offset first, then the summer flag, then the name:
                                                  // EST and CDT are both at -300 minutes, and EST
                                                  // comes first because false sorts before true.
                                                  if (x.timeZoneMinutes != y.timeZoneMinutes)
                                                    return x.timeZoneMinutes <=> y.timeZoneMinutes;
                                                  if (x.timeZoneSummerOnly != y.timeZoneSummerOnly)
                                                    return x.timeZoneSummerOnly <=> y.timeZoneSummerOnly;
                                                  return x.timeZoneName <=> y.timeZoneName;
                                                });
}

const TimeLocale& defaultTimeLocale() {
  static constinit Kern::Once<const TimeLocale> locale;
  return locale.get([] {
    auto zone = [](std::int64_t m, bool summer, const char32_t* name) {
      TimeZone z;
      z.timeZoneMinutes = m;
      z.timeZoneSummerOnly = summer;
      z.timeZoneName = name;
      return z;
    };
    TimeLocale l;
    // Sunday must stay first: weekDayLetter indexes this list with 0 for Sunday.
    l.wDays = {{U"Sunday", U"Sun"},   {U"Monday", U"Mon"}, {U"Tuesday", U"Tue"},  {U"Wednesday", U"Wed"},
               {U"Thursday", U"Thu"}, {U"Friday", U"Fri"}, {U"Saturday", U"Sat"}};
    // monthLetter reads position month - 1, so January has to sit at 0.
    l.months = {{U"January", U"Jan"}, {U"February", U"Feb"}, {U"March", U"Mar"},     {U"April", U"Apr"},
                {U"May", U"May"},     {U"June", U"Jun"},     {U"July", U"Jul"},      {U"August", U"Aug"},
                {U"September", U"Sep"}, {U"October", U"Oct"}, {U"November", U"Nov"}, {U"December", U"Dec"}};
    l.amPm = {U"AM", U"PM"};
    l.dateTimeFmt = U"%a %b %e %H:%M:%S %Z %Y";
    l.dateFmt = U"%m/%d/%y";
    l.timeFmt = U"%H:%M:%S";
    l.time12Fmt = U"%I:%M:%S %p";
    // Offsets are in minutes, negative to the west of UTC, and true marks the summer names: EDT is
    // -240 against -300 for EST.
    l.knownTimeZones = {zone(0, false, U"UT"),     zone(0, false, U"GMT"),   zone(-5 * 60, false, U"EST"),
                        zone(-4 * 60, true, U"EDT"), zone(-6 * 60, false, U"CST"), zone(-5 * 60, true, U"CDT"),
                        zone(-7 * 60, false, U"MST"), zone(-6 * 60, true, U"MDT"), zone(-8 * 60, false, U"PST"),
                        zone(-7 * 60, true, U"PDT")};
    return l;
  });
}

// The time format is appended as given, unchecked: "%H:%M" makes "%Y-%m-%dT%H:%M". A present but
// empty format still adds the 'T'; only an absent one leaves the date alone.
String iso8601DateFormat(const std::optional<String>& timeFmt) {
  String f = U"%Y-%m-%d";
  if (timeFmt) {
    f.push_back(U'T');
    f.append(*timeFmt);
  }
  return f;
}

String rfc822DateFormat() { return U"%a, %_d %b %Y %H:%M:%S %Z"; }

std::ostream& operator<<(std::ostream& os, const TimeLocale& l) { return Kern::showTo(os, l); }

}  // namespace Data::Time::Format

void Kern::Show<Data::Time::Format::TimeLocale>::showsPrec(int d, const Data::Time::Format::TimeLocale& l,
                                                           Kern::String& out) {
  Kern::showRecord(d, "TimeLocale", out, Kern::recordField("wDays", l.wDays), Kern::recordField("months", l.months),
                   Kern::recordField("amPm", l.amPm), Kern::recordField("dateTimeFmt", l.dateTimeFmt),
                   Kern::recordField("dateFmt", l.dateFmt), Kern::recordField("timeFmt", l.timeFmt),
                   Kern::recordField("time12Fmt", l.time12Fmt),
                   Kern::recordField("knownTimeZones", l.knownTimeZones));
}

std::int64_t Kern::Hashable<::Data::Time::Format::TimeLocale>::hashWithSalt(std::int64_t salt,
                                                                          const ::Data::Time::Format::TimeLocale& l) {
  using Names = std::vector<std::pair<Kern::String, Kern::String>>;
  // Each name list is closed by its length. Without it, moving the last pair of wDays to the front
  // of months would feed the same strings in the same order and give the same hash.
  const auto names = [](std::int64_t h, const Names& ns) {
    for (const auto& [full, abbreviated] : ns)
      h = Hashable<Kern::String>::hashWithSalt(Hashable<Kern::String>::hashWithSalt(h, full), abbreviated);
    return hashInt(h, std::int64_t(ns.size()));
  };
  std::int64_t h = names(names(salt, l.wDays), l.months);
  // A fixed number of strings needs no count. The loop runs over pointers because an initializer
  // list of String values would copy each one.
  for (const Kern::String* s : {&l.amPm.first, &l.amPm.second, &l.dateTimeFmt, &l.dateFmt, &l.timeFmt, &l.time12Fmt})
    h = Hashable<Kern::String>::hashWithSalt(h, *s);
  for (const auto& z : l.knownTimeZones) h = Hashable<::Data::Time::TimeZone>::hashWithSalt(h, z);
  return hashInt(h, std::int64_t(l.knownTimeZones.size()));
}
