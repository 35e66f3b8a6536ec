// The path rules of the Windows convention over character strings.
//
// Every operation is a constant in this namespace that calls the one generic
// implementation (System/FilePath/detail/Rules.hpp); `combine` is also `/`
// here (the `</>` operator); `<.>` and `-<.>` are addExtension and
// replaceExtension. Results are character strings (Kern::String), lists are
// vectors, split results pairs.
#pragma once

#include <System/FilePath/detail/Policies.hpp>
#include <System/FilePath/detail/Rules.hpp>

namespace System::FilePath::detail {
extern template struct Rules<WindowsConv, CharStrings>;
}

namespace System::FilePath::Windows {

using Rules = detail::Rules<detail::WindowsConv, detail::CharStrings>;
using FilePath = Kern::String;
FSNAMES_PATH_OPERATIONS(Rules)

// PATH, split by this convention; an unset PATH raises getEnv's IOError.
[[nodiscard]] std::vector<Kern::String> getSearchPath();

}  // namespace System::FilePath::Windows
