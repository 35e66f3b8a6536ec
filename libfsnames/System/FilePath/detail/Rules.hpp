// The path rules, written once over the convention (POSIX, Windows) and the
// string policy (characters, bytes, 16-bit units).
//
// A policy S gives the element code type C (the rules work on
// std::basic_string_view<C>), the build's path type Str, its element type
// Elem, and the conversions: `arg(s)` gives something a view of C can be made
// of (the 16-bit build checks the byte count's parity there), `make(view)`
// builds a fresh path. The four builds are instantiated once, in the library.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace System::FilePath::detail {

struct PosixConv {
  static constexpr bool windows = false;
};
struct WindowsConv {
  static constexpr bool windows = true;
};

template <class Conv, class S>
struct Rules {
  using C = typename S::C;
  using Str = typename S::Str;
  using Elem = typename S::Elem;
  using Elems = typename S::Elems;
  using View = std::basic_string_view<C>;
  using Buf = std::basic_string<C>;
  using Pair = std::pair<Str, Str>;

  // Separators and constants.
  [[nodiscard]] static Elem pathSeparator() noexcept;
  [[nodiscard]] static Elems pathSeparators();
  [[nodiscard]] static bool isPathSeparator(Elem c) noexcept;
  [[nodiscard]] static Elem searchPathSeparator() noexcept;
  [[nodiscard]] static bool isSearchPathSeparator(Elem c) noexcept;
  [[nodiscard]] static Elem extSeparator() noexcept;
  [[nodiscard]] static bool isExtSeparator(Elem c) noexcept;

  // Search paths, trailing separators, components. Under POSIX an empty
  // search-path entry is «.»: the current directory joins the search list.
  [[nodiscard]] static std::vector<Str> splitSearchPath(const Str& s);
  [[nodiscard]] static bool hasTrailingPathSeparator(const Str& p);
  [[nodiscard]] static Str addTrailingPathSeparator(const Str& p);
  [[nodiscard]] static Str dropTrailingPathSeparator(const Str& p);
  [[nodiscard]] static std::vector<Str> splitPath(const Str& p);
  [[nodiscard]] static std::vector<Str> splitDirectories(const Str& p);

  // Extensions.
  [[nodiscard]] static Pair splitExtension(const Str& p);
  [[nodiscard]] static Str takeExtension(const Str& p);
  [[nodiscard]] static Str dropExtension(const Str& p);
  [[nodiscard]] static Str replaceExtension(const Str& p, const Str& e);
  [[nodiscard]] static Str addExtension(const Str& p, const Str& e);
  [[nodiscard]] static bool hasExtension(const Str& p);
  [[nodiscard]] static Pair splitExtensions(const Str& p);
  [[nodiscard]] static Str takeExtensions(const Str& p);
  [[nodiscard]] static Str dropExtensions(const Str& p);
  [[nodiscard]] static Str replaceExtensions(const Str& p, const Str& e);
  [[nodiscard]] static bool isExtensionOf(const Str& e, const Str& p);
  [[nodiscard]] static std::optional<Str> stripExtension(const Str& e, const Str& p);

  // Drives.
  [[nodiscard]] static Pair splitDrive(const Str& p);
  [[nodiscard]] static Str takeDrive(const Str& p);
  [[nodiscard]] static Str dropDrive(const Str& p);
  [[nodiscard]] static bool hasDrive(const Str& p);
  [[nodiscard]] static bool isDrive(const Str& p);
  [[nodiscard]] static Str joinDrive(const Str& a, const Str& b);
  [[nodiscard]] static bool isRelative(const Str& p);
  [[nodiscard]] static bool isAbsolute(const Str& p);
  [[nodiscard]] static std::optional<Pair> readDriveLetter(const Str& p);
  [[nodiscard]] static std::optional<Pair> readDriveUNC(const Str& p);
  [[nodiscard]] static std::optional<Pair> readDriveShare(const Str& p);
  [[nodiscard]] static Pair readDriveShareName(const Str& p);
  [[nodiscard]] static Pair addSlash(const Str& a, const Str& b);
  [[nodiscard]] static bool isRelativeDrive(const Str& d);

  // File names and directories.
  [[nodiscard]] static Pair splitFileName(const Str& p);
  [[nodiscard]] static Pair splitFileName_(const Str& p);
  [[nodiscard]] static Str takeFileName(const Str& p);
  [[nodiscard]] static Str dropFileName(const Str& p);
  [[nodiscard]] static Str replaceFileName(const Str& p, const Str& name);
  [[nodiscard]] static Str takeBaseName(const Str& p);
  [[nodiscard]] static Str replaceBaseName(const Str& p, const Str& name);
  [[nodiscard]] static Str takeDirectory(const Str& p);
  [[nodiscard]] static Str replaceDirectory(const Str& p, const Str& dir);

  // Combining, normalising, comparing, relative paths.
  [[nodiscard]] static Str combine(const Str& a, const Str& b);
  [[nodiscard]] static Str joinPath(std::span<const Str> parts);
  // Under Windows a drive inside the rest drops what is before it:
  // «x/c:/y» normalises to «c:/y» (which is not itself normal).
  [[nodiscard]] static Str normalise(const Str& p);
  [[nodiscard]] static bool equalFilePath(const Str& a, const Str& b);
  [[nodiscard]] static Str makeRelative(const Str& root, const Str& p);
  [[nodiscard]] static Str makeRelative_takeAbs(const Str& p);
  [[nodiscard]] static Str makeRelative_dropAbs(const Str& p);

  // Validity. isValid is no sanitiser: under Windows a drive is not examined
  // for bad characters («\\server|x\share» is valid). makeValid's result
  // always passes isValid; it drops what follows a share drive made only of
  // separators («\\» and «\\\foo» both give «\\drive»), and turns a NUL
  // inside a drive into «_» as it does everywhere else.
  [[nodiscard]] static bool isValid(const Str& p);
  [[nodiscard]] static Str makeValid(const Str& p);
  [[nodiscard]] static std::vector<Str> badElements();
};

}  // namespace System::FilePath::detail

// Every operation of one build as a name in the build's namespace: a constant
// pointer to the one generic implementation (calls through it are direct).
#define FSNAMES_PATH_OPERATIONS(R)                                                   \
  inline constexpr auto pathSeparator = &R::pathSeparator;                           \
  inline constexpr auto pathSeparators = &R::pathSeparators;                         \
  inline constexpr auto isPathSeparator = &R::isPathSeparator;                       \
  inline constexpr auto searchPathSeparator = &R::searchPathSeparator;               \
  inline constexpr auto isSearchPathSeparator = &R::isSearchPathSeparator;           \
  inline constexpr auto extSeparator = &R::extSeparator;                             \
  inline constexpr auto isExtSeparator = &R::isExtSeparator;                         \
  inline constexpr auto splitSearchPath = &R::splitSearchPath;                       \
  inline constexpr auto hasTrailingPathSeparator = &R::hasTrailingPathSeparator;     \
  inline constexpr auto addTrailingPathSeparator = &R::addTrailingPathSeparator;     \
  inline constexpr auto dropTrailingPathSeparator = &R::dropTrailingPathSeparator;   \
  inline constexpr auto splitPath = &R::splitPath;                                   \
  inline constexpr auto splitDirectories = &R::splitDirectories;                     \
  inline constexpr auto splitExtension = &R::splitExtension;                         \
  inline constexpr auto takeExtension = &R::takeExtension;                           \
  inline constexpr auto dropExtension = &R::dropExtension;                           \
  inline constexpr auto replaceExtension = &R::replaceExtension;                     \
  inline constexpr auto addExtension = &R::addExtension;                             \
  inline constexpr auto hasExtension = &R::hasExtension;                             \
  inline constexpr auto splitExtensions = &R::splitExtensions;                       \
  inline constexpr auto takeExtensions = &R::takeExtensions;                         \
  inline constexpr auto dropExtensions = &R::dropExtensions;                         \
  inline constexpr auto replaceExtensions = &R::replaceExtensions;                   \
  inline constexpr auto isExtensionOf = &R::isExtensionOf;                           \
  inline constexpr auto stripExtension = &R::stripExtension;                         \
  inline constexpr auto splitDrive = &R::splitDrive;                                 \
  inline constexpr auto takeDrive = &R::takeDrive;                                   \
  inline constexpr auto dropDrive = &R::dropDrive;                                   \
  inline constexpr auto hasDrive = &R::hasDrive;                                     \
  inline constexpr auto isDrive = &R::isDrive;                                       \
  inline constexpr auto joinDrive = &R::joinDrive;                                   \
  inline constexpr auto isRelative = &R::isRelative;                                 \
  inline constexpr auto isAbsolute = &R::isAbsolute;                                 \
  inline constexpr auto splitFileName = &R::splitFileName;                           \
  inline constexpr auto takeFileName = &R::takeFileName;                             \
  inline constexpr auto dropFileName = &R::dropFileName;                             \
  inline constexpr auto replaceFileName = &R::replaceFileName;                       \
  inline constexpr auto takeBaseName = &R::takeBaseName;                             \
  inline constexpr auto replaceBaseName = &R::replaceBaseName;                       \
  inline constexpr auto takeDirectory = &R::takeDirectory;                           \
  inline constexpr auto replaceDirectory = &R::replaceDirectory;                     \
  inline constexpr auto combine = &R::combine;                                       \
  inline constexpr auto normalise = &R::normalise;                                   \
  inline constexpr auto equalFilePath = &R::equalFilePath;                           \
  inline constexpr auto makeRelative = &R::makeRelative;                             \
  inline constexpr auto isValid = &R::isValid;                                       \
  inline constexpr auto makeValid = &R::makeValid;                                   \
  [[nodiscard]] inline auto joinPath(std::span<const typename R::Str> parts) { return R::joinPath(parts); } \
  [[nodiscard]] inline auto joinPath(std::initializer_list<typename R::Str> parts) {                      \
    return R::joinPath(std::span<const typename R::Str>(parts.begin(), parts.size()));                  \
  }

// The internal operations the other layers of the library use.
#define FSNAMES_PATH_INTERNALS(R)                                      \
  inline constexpr auto readDriveLetter = &R::readDriveLetter;         \
  inline constexpr auto readDriveUNC = &R::readDriveUNC;               \
  inline constexpr auto readDriveShare = &R::readDriveShare;           \
  inline constexpr auto readDriveShareName = &R::readDriveShareName;   \
  inline constexpr auto addSlash = &R::addSlash;                       \
  inline constexpr auto isRelativeDrive = &R::isRelativeDrive;         \
  inline constexpr auto splitFileName_ = &R::splitFileName_;           \
  inline constexpr auto makeRelative_takeAbs = &R::makeRelative_takeAbs; \
  inline constexpr auto makeRelative_dropAbs = &R::makeRelative_dropAbs;
