/*
 * Holds the non-template half of EnvT's generic data support: two descriptors, each built on first
 * request and then shared by every instantiation, and the error that gunfold raises.
 */
#include <Control/Comonad/Trans/Env/Data.hpp>

#include <Kern/Exception.hpp>
#include <Kern/Once.hpp>

namespace Control::Comonad::Trans::Env {

const Kern::Type::TyCon& envTTyCon() {
  using K = Kern::Type::KindRep;
  // constinit rules out run-time initialization of the holder itself, so only the builder passed
  // to get is left for the first call.
  static constinit Kern::Once<const Kern::Type::TyCon> t;
  return t.get([] {
    return Kern::Type::mkTyCon(U"libcoalg", U"Control.Comonad.Trans.Env", U"EnvT", 0,
                               K::fun(K::star(), K::fun(K::fun(K::star(), K::star()), K::fun(K::star(), K::star()))));
  });
}

}  // namespace Control::Comonad::Trans::Env

namespace Control::Comonad::Trans::Env::detail {

const ::Data::Data::DataType& envTDataType() {
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] {
    // The sole constructor must stay first: toConstr reads constrs[0], and gunfold accepts only
    // index 1.
    return ::Data::Data::mkDataType("Control.Comonad.Trans.Env.EnvT",
                                    {::Data::Data::mkConstr("EnvT", {}, ::Data::Data::Fixity::Prefix)});
  });
}

void gunfoldError() {
  // The location is fixed text, so edits here don't move it.
  Kern::SrcLoc loc;
  loc.package = "libcoalg";
  loc.module = "Control.Comonad.Trans.Env";
  loc.file = "src/Control/Comonad/Trans/Env";
  loc.startLine = 124;
  loc.startCol = 14;
  loc.endLine = 124;
  loc.endCol = 19;
  Kern::error("gunfold", Kern::CallStack{Kern::CallSite{"error", loc}});
}

}  // namespace Control::Comonad::Trans::Env::detail
