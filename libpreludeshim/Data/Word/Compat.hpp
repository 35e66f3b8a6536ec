// Data.Word.Compat: the same names whatever the platform's release.
// kern has none of this module's entities yet, so it names none.
#pragma once

namespace Data::Word::Compat {

}  // namespace Data::Word::Compat
