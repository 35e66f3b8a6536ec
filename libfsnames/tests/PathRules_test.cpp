// The path rules' results, each case checked in all four builds: the
// character and the byte build under POSIX, the character and the 16-bit
// unit build under Windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathTest.hpp"

namespace {

using namespace PathTest;

// One call of a rule and the text its result must render to: lists stand in square brackets, pairs
// in round ones, and a missing result reads «absent». Commas inside elements are not marked, so
// «[a,b]» alone does not tell two elements from one that holds a comma.
struct Case {
  const char* op;
  // The count must suit the operation; joinPath takes any number, from none upwards.
  std::vector<std::string> args;
  std::string posix;
  // Only a lone «=» has this meaning, so a Windows result whose whole text is «=» cannot be
  // written here. Inside a longer text the sign stands for itself.
  std::string windows;  // "=" for the same as posix
};

// Runs each row through the four builds and goes on after a mismatch, so one run reports all the
// rows that fail.
void checkAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const std::string win = c.windows == "=" ? c.posix : c.windows;
    // Holds the operation and its arguments, so a failure can be traced to its row; the macros
    // themselves show only the two result texts and the expressions.
    std::string where = std::string(c.op) + " ";
    for (const std::string& a : c.args) where += "«" + a + "» ";
    // Both POSIX builds are held to one column and both Windows builds to the other, so a row also
    // proves that the two builds of a convention agree on it.
    EXPECT_EQ(run<CharPosix>(c.op, c.args), c.posix) << where << "(POSIX characters)";
    EXPECT_EQ(run<BytePosix>(c.op, c.args), c.posix) << where << "(POSIX bytes)";
    EXPECT_EQ(run<CharWindows>(c.op, c.args), win) << where << "(Windows characters)";
    EXPECT_EQ(run<UnitWindows>(c.op, c.args), win) << where << "(Windows units)";
  }
}

// Dropping takes the whole run of trailing separators, «a//» to «a», but never eats into a path
// that is nothing but a drive or root: «/», «///» and «C:\» stay. Adding is idempotent, so «a/»
// gets no second separator, whereas the empty path gets one. A backslash counts as a separator
// under Windows alone, and what is added there is a backslash.
TEST(PathRules, SearchPathsAndTrailingSeparators) {
  // POSIX turns an empty entry into «.», so «a::b» has three entries, while Windows skips it and
  // «a;;b» has two. Windows also strips the quotes round an entry, but only after cutting at the
  // semicolons: «"a;b"» falls into «"a» and «b"», neither of which is quoted at both ends, so both
  // keep their mark.
  checkAll({
      {"splitSearchPath", {""}, "[.]", "[]"},
      {"splitSearchPath", {"a:b"}, "[a,b]", "[a:b]"},
      {"splitSearchPath", {"a;;b"}, "[a;;b]", "[a,b]"},
      {"splitSearchPath", {"a::b"}, "[a,.,b]", "[a::b]"},
      {"splitSearchPath", {":"}, "[.,.]", "[:]"},
      {"splitSearchPath", {";"}, "[;]", "[]"},
      {"splitSearchPath", {R"(a;"b c";d)"}, R"([a;"b c";d])", "[a,b c,d]"},
      {"splitSearchPath", {"\""}, "[\"]", "[\"]"},
      {"splitSearchPath", {R"("")"}, R"([""])", "[]"},
      {"splitSearchPath", {R"("a;b")"}, R"(["a;b"])", R"(["a,b"])"},
      {"hasTrailingPathSeparator", {""}, "false", "="},
      {"hasTrailingPathSeparator", {R"(a\)"}, "false", "true"},
      {"addTrailingPathSeparator", {""}, "/", R"(\)"},
      {"addTrailingPathSeparator", {"a"}, "a/", R"(a\)"},
      {"addTrailingPathSeparator", {"a/"}, "a/", "="},
      {"dropTrailingPathSeparator", {"a//"}, "a", "="},
      {"dropTrailingPathSeparator", {"/"}, "/", "="},
      {"dropTrailingPathSeparator", {"///"}, "///", "="},
      {"dropTrailingPathSeparator", {R"(C:\)"}, R"(C:\)", "="},
      {"dropTrailingPathSeparator", {R"(a\)"}, R"(a\)", "a"},
  });
}

// Splitting into a path's parts has two forms. splitPath leaves separators on the component they
// follow, so the parts still add up to the path; splitDirectories strips them from all but the
// leading drive or root, so «/test///file» gives «/», «test» and «file».
TEST(PathRules, Components) {
  // The leading «/» is a component of its own in both conventions, although splitDrive calls it a
  // drive only under POSIX. With «//a» they part: POSIX takes the run of slashes as the root and
  // «a» as a name, while Windows reads the whole as a share. A path with backslashes only is one
  // single component under POSIX.
  checkAll({
      {"splitPath", {"/directory/file.ext"}, "[/,directory/,file.ext]", "="},
      {"splitPath", {"test//item/"}, "[test//,item/]", "="},
      {"splitPath", {"//a"}, "[//,a]", "[//a]"},
      {"splitPath", {R"(C:\test\file)"}, R"([C:\test\file])", R"([C:\,test\,file])"},
      {"splitPath", {""}, "[]", "="},
      {"splitDirectories", {"/test///file"}, "[/,test,file]", "="},
      {"splitDirectories", {R"(C:\test\\\file)"}, R"([C:\test\\\file])", R"([C:\,test,file])"},
      {"splitDirectories", {"//"}, "[//]", "="},
  });
}

// The extension starts at the last dot of the last component, so a separator after the dot cancels
// it: «file.txt/boris» has none. There is no exception for names that begin with a dot: «.bashrc»
// is all extension, and «..» splits into «.» and «.». The plural forms start at the first dot of
// the last component instead, which makes «file.tar.gz» into «file» and «.tar.gz».
TEST(PathRules, Extensions) {
  // addExtension supplies a dot only if the extension lacks one, and an empty extension changes
  // nothing. After a bare Windows share it puts a separator first, or the text would run into the
  // share's name. isExtensionOf matches whole dotted parts, so «tar.gz» fits «foo.tar.gz» and
  // «ar.gz» does not, and it minds case even under Windows. stripExtension compares the end of the
  // whole text, separators included: taking «b/c» from «a.b/c» leaves «a».
  checkAll({
      {"splitExtension", {"/directory/path.ext"}, "(/directory/path,.ext)", "="},
      {"splitExtension", {"file/path.txt.bob.fred"}, "(file/path.txt.bob,.fred)", "="},
      {"splitExtension", {"file.txt/boris"}, "(file.txt/boris,)", "="},
      {"splitExtension", {"file.txt/boris.ext"}, "(file.txt/boris,.ext)", "="},
      {"splitExtension", {"file/path.txt/"}, "(file/path.txt/,)", "="},
      {"splitExtension", {"file"}, "(file,)", "="},
      {"splitExtension", {"file."}, "(file,.)", "="},
      {"splitExtension", {".bashrc"}, "(,.bashrc)", "="},
      {"splitExtension", {".."}, "(.,.)", "="},
      {"splitExtension", {R"(dir.d\file)"}, R"((dir,.d\file))", R"((dir.d\file,))"},
      {"splitExtension", {R"(\\server.name)"}, R"((\\server,.name))", R"((\\server.name,))"},
      {"splitExtension", {"C:file.txt"}, "(C:file,.txt)", "="},
      {"splitExtension", {""}, "(,)", "="},
      {"addExtension", {"/directory/path", "ext"}, "/directory/path.ext", "="},
      {"addExtension", {"file.txt", "bib"}, "file.txt.bib", "="},
      {"addExtension", {"file.", ".bib"}, "file..bib", "="},
      {"addExtension", {"file", ".bib"}, "file.bib", "="},
      {"addExtension", {"/", "x"}, "/.x", "="},
      {"addExtension", {"", "x"}, ".x", "="},
      {"addExtension", {"x", ""}, "x", "="},
      {"addExtension", {R"(\\share)", ".txt"}, R"(\\share.txt)", R"(\\share\.txt)"},
      {"addExtension", {"C:", "txt"}, "C:.txt", "="},
      {"replaceExtension", {"/directory/path.txt", "ext"}, "/directory/path.ext", "="},
      {"replaceExtension", {"/directory/path.txt", ".ext"}, "/directory/path.ext", "="},
      {"replaceExtension", {"file.fred.bob", "txt"}, "file.fred.txt", "="},
      {"replaceExtension", {"file.txt", ""}, "file", "="},
      {"replaceExtension", {"a.b/", "x"}, "a.b/.x", "="},
      {"hasExtension", {"/directory/path.ext"}, "true", "="},
      {"hasExtension", {"/directory/path"}, "false", "="},
      {"hasExtension", {".bashrc"}, "true", "="},
      {"hasExtension", {"a.b/c"}, "false", "="},
      {"hasExtension", {R"(a.b\c)"}, "true", "false"},
      {"splitExtensions", {"/directory/path.ext"}, "(/directory/path,.ext)", "="},
      {"splitExtensions", {"file.tar.gz"}, "(file,.tar.gz)", "="},
      {"splitExtensions", {"dir.d/file"}, "(dir.d/file,)", "="},
      {"splitExtensions", {"a/.b.c"}, "(a/,.b.c)", "="},
      {"splitExtensions", {R"(dir.d\file.x.y)"}, R"((dir,.d\file.x.y))", R"((dir.d\file,.x.y))"},
      {"replaceExtensions", {"file.fred.bob", "txt"}, "file.txt", "="},
      {"replaceExtensions", {"file.fred.bob", "tar.gz"}, "file.tar.gz", "="},
      {"isExtensionOf", {"csv", "/directory/data.csv"}, "true", "="},
      {"isExtensionOf", {".csv", "/directory/data.tar.csv"}, "true", "="},
      {"isExtensionOf", {"tar.gz", "bar/foo.tar.gz"}, "true", "="},
      {"isExtensionOf", {"ar.gz", "bar/foo.tar.gz"}, "false", "="},
      {"isExtensionOf", {"gz", "foo.tgz"}, "false", "="},
      {"isExtensionOf", {"png", "/this/is/not/an.png/file"}, "false", "="},
      {"isExtensionOf", {"CSV", "data.csv"}, "false", "="},
      {"isExtensionOf", {"", "file."}, "true", "="},
      {"isExtensionOf", {"", "file"}, "false", "="},
      {"stripExtension", {"tar.gz", "foo.x.tar.gz"}, "foo.x", "="},
      {"stripExtension", {"bar.gz", "foo.x.tar.gz"}, "absent", "="},
      {"stripExtension", {".c.d", "a.b.c.d"}, "a.b", "="},
      {"stripExtension", {"baz", "foo.bar"}, "absent", "="},
      {"stripExtension", {"bar", "foobar"}, "absent", "="},
      {"stripExtension", {"", "foo.bar"}, "foo.bar", "="},
      {"stripExtension", {"bar", ".bar"}, "", "="},
      {"stripExtension", {"b/c", "a.b/c"}, "a", "="},
  });
}

// Under Windows a single leading separator is no drive, so «/d» has none and «/foo» counts as
// relative. The «UNC» form needs its own closing separator: «\\?\UNC\» is all drive, but «\\?\UNC»
// splits after «\\?\». joinDrive puts no separator after a letter and colon, since «C:foo» and
// «C:\foo» are different paths; «1:» is no drive letter and does get one. A drive does not make a
// path absolute: «c:test» is relative, yet «\\?\C:x» is not.
TEST(PathRules, Drives) {
  // Windows splitDrive by rule; the POSIX column is the leading «/» run.
  checkAll({
      {"splitDrive", {"file"}, "(,file)", "="},
      {"splitDrive", {"c:/file"}, "(,c:/file)", "(c:/,file)"},
      {"splitDrive", {R"(c:\file)"}, R"((,c:\file))", R"((c:\,file))"},
      {"splitDrive", {R"(C:\/\foo)"}, R"((,C:\/\foo))", R"((C:\/\,foo))"},
      {"splitDrive", {"c:"}, "(,c:)", "(c:,)"},
      {"splitDrive", {"c:file"}, "(,c:file)", "(c:,file)"},
      {"splitDrive", {"C"}, "(,C)", "="},
      {"splitDrive", {R"(1:\x)"}, R"((,1:\x))", "="},
      {"splitDrive", {R"(\\shared\test)"}, R"((,\\shared\test))", R"((\\shared\,test))"},
      {"splitDrive", {R"(\\shared)"}, R"((,\\shared))", R"((\\shared,))"},
      {"splitDrive", {"//server//share/dir"}, "(//,server//share/dir)", "(//server//,share/dir)"},
      {"splitDrive", {R"(\\)"}, R"((,\\))", R"((\\,))"},
      {"splitDrive", {R"(\)"}, R"((,\))", "="},
      {"splitDrive", {"/d"}, "(/,d)", "(,/d)"},
      {"splitDrive", {R"(\\?\UNC\shared\file)"}, R"((,\\?\UNC\shared\file))", R"((\\?\UNC\shared\,file))"},
      {"splitDrive", {R"(/\?/unc\srv\share\x)"}, R"((/,\?/unc\srv\share\x))", R"((/\?/unc\srv\,share\x))"},
      {"splitDrive", {R"(\\?\UNC\)"}, R"((,\\?\UNC\))", R"((\\?\UNC\,))"},
      {"splitDrive", {R"(\\?\UNC)"}, R"((,\\?\UNC))", R"((\\?\,UNC))"},
      {"splitDrive", {R"(\\?\UNCshared\file)"}, R"((,\\?\UNCshared\file))", R"((\\?\,UNCshared\file))"},
      {"splitDrive", {R"(\\?\d:\file)"}, R"((,\\?\d:\file))", R"((\\?\d:\,file))"},
      {"splitDrive", {R"(\\?\d:file)"}, R"((,\\?\d:file))", R"((\\?\d:,file))"},
      {"splitDrive", {R"(\\?\C:)"}, R"((,\\?\C:))", R"((\\?\C:,))"},
      {"splitDrive", {R"(\\?\)"}, R"((,\\?\))", R"((\\?\,))"},
      {"splitDrive", {R"(\\?)"}, R"((,\\?))", R"((\\?,))"},
      {"splitDrive", {R"(\\.\COM1)"}, R"((,\\.\COM1))", R"((\\.\,COM1))"},
      {"splitDrive", {""}, "(,)", "="},
      {"splitDrive", {"//test"}, "(//,test)", "(//test,)"},
      {"splitDrive", {"///"}, "(///,)", "="},
      {"joinDrive", {"C:", "foo"}, "C:/foo", "C:foo"},
      {"joinDrive", {R"(C:\)", "bar"}, R"(C:\/bar)", R"(C:\bar)"},
      {"joinDrive", {R"(\\share)", "foo"}, R"(\\share/foo)", R"(\\share\foo)"},
      {"joinDrive", {"/:", "foo"}, "/:/foo", R"(/:\foo)"},
      {"joinDrive", {"1:", "x"}, "1:/x", R"(1:\x)"},
      {"joinDrive", {"", "foo"}, "foo", "="},
      {"joinDrive", {"a", ""}, "a", "="},
      {"joinDrive", {"/", "foo"}, "/foo", "="},
      {"joinDrive", {"a//", "/b"}, "a///b", "="},
      {"isDrive", {"C:"}, "false", "true"},
      {"isDrive", {R"(C:\)"}, "false", "true"},
      {"isDrive", {R"(\\server)"}, "false", "true"},
      {"isDrive", {R"(\\?\)"}, "false", "true"},
      {"isDrive", {R"(C:\foo)"}, "false", "="},
      {"isDrive", {R"(\\server\share)"}, "false", "="},
      {"isDrive", {"/"}, "true", "false"},
      {"isDrive", {"//"}, "true", "="},
      {"isDrive", {""}, "false", "="},
      {"hasDrive", {"/foo"}, "true", "false"},
      {"hasDrive", {R"(C:\foo)"}, "false", "true"},
      {"hasDrive", {"C:foo"}, "false", "true"},
      {"hasDrive", {"foo"}, "false", "="},
      {"hasDrive", {""}, "false", "="},
      {"isRelative", {R"(path\test)"}, "true", "="},
      {"isRelative", {"c:test"}, "true", "="},
      {"isRelative", {"/foo"}, "false", "true"},
      {"isRelative", {R"(\foo)"}, "true", "="},
      {"isRelative", {""}, "true", "="},
      {"isRelative", {R"(c:\test)"}, "true", "false"},
      {"isRelative", {R"(\\foo)"}, "true", "false"},
      {"isRelative", {R"(\\?\UNC\foo)"}, "true", "false"},
      {"isRelative", {R"(\\?\C:x)"}, "true", "false"},
      {"isAbsolute", {"/test"}, "true", "false"},
      {"isAbsolute", {"c:/"}, "false", "true"},
      {"isRelativeDrive", {"c:"}, "true", "="},
      {"isRelativeDrive", {"c:x"}, "true", "="},
      {"isRelativeDrive", {R"(c:\)"}, "false", "="},
      {"isRelativeDrive", {R"(\\x)"}, "false", "="},
      {"isRelativeDrive", {"c"}, "false", "="},
      {"isRelativeDrive", {""}, "false", "="},
  });
}

// splitFileName gives «./» where there is no directory, so the first half can serve as a path;
// splitFileName_ gives the empty text and so adds nothing to the input. The replacing operations
// must not let that «./» through: «b» with the new name «c» is «c». A trailing separator means an
// empty file name, which is why takeDirectory only removes the slash from «/foo/bar/baz/».
TEST(PathRules, FileNamesAndDirectories) {
  // Under Windows a drive must not end up in the file name: «\\server» belongs wholly to the first
  // half. The «\\?\» rows are exceptions to a plain cut at the last separator: «\\?\A:» gives
  // «\\?\» and «A:», while «\\?\A:\\fred» and «\\?\UNC\server\share» stay whole in the first half.
  // takeDirectory keeps the separator of a drive, «C:\foo» to «C:\», but drops others, «foo//bar»
  // to «foo». A new file name that is itself rooted replaces the directory too, as with combine.
  checkAll({
      {"splitFileName", {"/directory/file.ext"}, "(/directory/,file.ext)", "="},
      {"splitFileName", {"file/bob.txt"}, "(file/,bob.txt)", "="},
      {"splitFileName", {"file/"}, "(file/,)", "="},
      {"splitFileName", {"bob"}, "(./,bob)", "="},
      {"splitFileName_", {"bob"}, "(,bob)", "="},
      {"splitFileName", {"/"}, "(/,)", "="},
      {"splitFileName", {""}, "(./,)", "="},
      {"splitFileName", {"a//b"}, "(a//,b)", "="},
      {"splitFileName", {"//server"}, "(//,server)", "(//server,)"},
      {"splitFileName", {"c:"}, "(./,c:)", "(c:,)"},
      {"splitFileName", {"c:foo"}, "(./,c:foo)", "(c:,foo)"},
      {"splitFileName", {R"(c:\foo)"}, R"((./,c:\foo))", R"((c:\,foo))"},
      {"splitFileName", {R"(c:foo\bar)"}, R"((./,c:foo\bar))", R"((c:foo\,bar))"},
      {"splitFileName", {"/a"}, "(/,a)", "="},
      {"splitFileName", {"//a"}, "(//,a)", "(//a,)"},
      {"splitFileName", {R"(\\server)"}, R"((./,\\server))", R"((\\server,))"},
      {"splitFileName", {R"(\\server\share)"}, R"((./,\\server\share))", R"((\\server\,share))"},
      {"splitFileName", {R"(\\server\share\file)"}, R"((./,\\server\share\file))", R"((\\server\share\,file))"},
      {"splitFileName", {R"(\\?\A:\fred)"}, R"((./,\\?\A:\fred))", R"((\\?\A:\,fred))"},
      {"splitFileName", {R"(\\?\A:\)"}, R"((./,\\?\A:\))", R"((\\?\A:\,))"},
      {"splitFileName", {R"(\\?\A:)"}, R"((./,\\?\A:))", R"((\\?\,A:))"},
      {"splitFileName", {R"(\\?\A:\\fred)"}, R"((./,\\?\A:\\fred))", R"((\\?\A:\\fred,))"},
      {"splitFileName", {R"(\\?\UNC\server)"}, R"((./,\\?\UNC\server))", R"((\\?\UNC\server,))"},
      {"splitFileName", {R"(\\?\UNC\server\share)"}, R"((./,\\?\UNC\server\share))", R"((\\?\UNC\server\share,))"},
      {"splitFileName", {R"(\\?\UNC\server\share\file)"}, R"((./,\\?\UNC\server\share\file))", R"((\\?\UNC\server\share\,file))"},
      {"splitFileName", {R"(\\?\foo\bar)"}, R"((./,\\?\foo\bar))", R"((\\?\foo\,bar))"},
      {"takeFileName", {"test/"}, "", "="},
      {"takeFileName", {R"(\\server)"}, R"(\\server)", ""},
      {"dropFileName", {"foo"}, "./", "="},
      {"takeBaseName", {"/directory/file.ext"}, "file", "="},
      {"takeBaseName", {"file/file.tar.gz"}, "file.tar", "="},
      {"takeBaseName", {".bashrc"}, "", "="},
      {"replaceBaseName", {"/directory/other.ext", "file"}, "/directory/file.ext", "="},
      {"replaceBaseName", {"fred", "bill"}, "bill", "="},
      {"replaceBaseName", {"/dave/fred/bob.gz.tar", "new"}, "/dave/fred/new.tar", "="},
      {"replaceBaseName", {"x.txt", ""}, ".txt", "="},
      {"replaceFileName", {"/directory/other.txt", "file.ext"}, "/directory/file.ext", "="},
      {"replaceFileName", {"a/b", "/c"}, "/c", "="},
      {"replaceFileName", {"a/b", ""}, "a/", "="},
      {"replaceFileName", {"b", "c"}, "c", "="},
      {"replaceFileName", {R"(c:\dir\x)", "C:y"}, "C:y", "="},
      {"replaceFileName", {"c:foo", "bar"}, "bar", "c:bar"},
      {"replaceFileName", {R"(\\server)", "x"}, "x", R"(\\server\x)"},
      {"replaceFileName", {R"(a\b)", R"(\c)"}, R"(\c)", "="},
      {"replaceDirectory", {"root/file.ext", "/directory/"}, "/directory/file.ext", "="},
      {"replaceDirectory", {"root/file.ext", "/dir"}, "/dir/file.ext", R"(/dir\file.ext)"},
      {"replaceDirectory", {"dir/", "new"}, "new", "="},
      {"replaceDirectory", {R"(root\file.ext)", "c:"}, R"(c:/root\file.ext)", "c:file.ext"},
      {"takeDirectory", {"/directory/other.ext"}, "/directory", "="},
      {"takeDirectory", {"foo"}, ".", "="},
      {"takeDirectory", {""}, ".", "="},
      {"takeDirectory", {"/"}, "/", "="},
      {"takeDirectory", {"/foo"}, "/", "="},
      {"takeDirectory", {"/foo/bar/baz/"}, "/foo/bar/baz", "="},
      {"takeDirectory", {"foo//bar"}, "foo", "="},
      {"takeDirectory", {"//"}, "//", "="},
      {"takeDirectory", {R"(foo\bar)"}, ".", "foo"},
      {"takeDirectory", {R"(foo\bar\\)"}, ".", R"(foo\bar)"},
      {"takeDirectory", {R"(C:\)"}, ".", R"(C:\)"},
      {"takeDirectory", {R"(C:\foo)"}, ".", R"(C:\)"},
      {"takeDirectory", {"c:foo"}, ".", "c:"},
      {"takeDirectory", {R"(\\server\share)"}, ".", R"(\\server\)"},
  });
}

// The second path wins outright if it starts with a separator or, under Windows, has a drive. That
// holds for the same drive as well: «C:\x» with «C:y» is «C:y», not a path below «C:\x». An empty
// operand on either side leaves the other unchanged.
TEST(PathRules, CombineAndJoin) {
  // A separator is added only where none stands, and those already there are kept, so under
  // Windows «a», «b/» and «c» make «a\b/c» with mixed signs. For «x», «C:» and «y» the drive drops
  // «x» and then takes «y» without a separator, giving «C:y»; POSIX sees three plain names and
  // joins them all. No components at all give the empty path.
  checkAll({
      {"combine", {"/directory", "file.ext"}, "/directory/file.ext", R"(/directory\file.ext)"},
      {"combine", {"directory", "/file.ext"}, "/file.ext", "="},
      {"combine", {"a", ""}, "a", "="},
      {"combine", {"", "b"}, "b", "="},
      {"combine", {"", ""}, "", "="},
      {"combine", {"a/", "b"}, "a/b", "="},
      {"combine", {R"(a\)", "b"}, R"(a\/b)", R"(a\b)"},
      {"combine", {"C:", "foo"}, "C:/foo", "C:foo"},
      {"combine", {"1:", "x"}, "1:/x", R"(1:\x)"},
      {"combine", {R"(C:\x)", "D:y"}, R"(C:\x/D:y)", "D:y"},
      {"combine", {R"(C:\x)", "C:y"}, R"(C:\x/C:y)", "C:y"},
      {"combine", {R"(C:\x)", R"(\y)"}, R"(C:\x/\y)", R"(\y)"},
      {"combine", {R"(\\srv\share)", "x"}, R"(\\srv\share/x)", R"(\\srv\share\x)"},
      {"combine", {"a", R"(\\srv\share)"}, R"(a/\\srv\share)", R"(\\srv\share)"},
      {"joinPath", {}, "", "="},
      {"joinPath", {"a", "b/", "c"}, "a/b/c", R"(a\b/c)"},
      {"joinPath", {"a"}, "a", "="},
      {"joinPath", {"a", "/b", "c"}, "/b/c", R"(/b\c)"},
      {"joinPath", {"x", "", "", "y"}, "x/y", R"(x\y)"},
      {"joinPath", {"x", "C:", "y"}, "x/C:/y", "C:y"},
  });
}

// Runs of separators shrink to one and «.» components go, but «..» stays with the name before it:
// «/a/../c» keeps all its parts. The result is never empty, so «./» keeps its dot. A trailing
// separator survives, and a trailing «/.» counts as one: «bob/fred/.» becomes «bob/fred/».
TEST(PathRules, Normalise) {
  // Windows also writes each separator as a backslash and the drive letter as a capital, except
  // behind «\\?\», where «\\?\c:\x» stays as it is. Two leading separators mark a share there and
  // are kept, whereas POSIX reduces them to one. A path relative to a drive loses its trailing
  // separator: «c:x\» becomes «C:x». The result «c:/y» of the row with the inner drive would
  // itself change in a second pass, as the row after it shows.
  checkAll({
      {"normalise", {""}, ".", "="},
      {"normalise", {"."}, ".", "="},
      {"normalise", {"./"}, "./", R"(.\)"},
      {"normalise", {"./."}, "./", R"(.\)"},
      {"normalise", {"./bob"}, "bob", "="},
      {"normalise", {"bob/fred/."}, "bob/fred/", R"(bob\fred\)"},
      {"normalise", {"a//b"}, "a/b", R"(a\b)"},
      {"normalise", {"a/b/"}, "a/b/", R"(a\b\)"},
      {"normalise", {"a/./b"}, "a/b", R"(a\b)"},
      {"normalise", {"/a/../c"}, "/a/../c", R"(\a\..\c)"},
      {"normalise", {"/"}, "/", R"(\)"},
      {"normalise", {"//"}, "/", R"(\\)"},
      {"normalise", {"//home"}, "/home", R"(\\home)"},
      {"normalise", {"/./"}, "/", R"(\)"},
      {"normalise", {"/file"}, "/file", R"(\file)"},
      {"normalise", {"c:/file"}, "c:/file", R"(C:\file)"},
      {"normalise", {R"(c:\file/bob\)"}, R"(c:\file/bob\)", R"(C:\file\bob\)"},
      {"normalise", {R"(c:\)"}, R"(c:\)", R"(C:\)"},
      {"normalise", {"C:/"}, "C:/", R"(C:\)"},
      {"normalise", {R"(c:\\x)"}, R"(c:\\x)", R"(C:\x)"},
      {"normalise", {"c:"}, "c:", "C:"},
      {"normalise", {R"(C:.\)"}, R"(C:.\)", "C:"},
      {"normalise", {R"(c:x\)"}, R"(c:x\)", "C:x"},
      {"normalise", {"//server/test"}, "/server/test", R"(\\server\test)"},
      {"normalise", {R"(\\?\c:\x)"}, R"(\\?\c:\x)", "="},
      // Kept as the rules have it: a drive inside the rest drops what is before it.
      {"normalise", {"x/c:/y"}, "x/c:/y", "c:/y"},
      {"normalise", {"c:/y"}, "c:/y", R"(C:\y)"},
  });
}

// equalFilePath compares normalised paths, ignores a trailing separator and, under Windows, case.
// As «..» is not resolved, «a/b» and «a/../a/b» differ. «C:» and «C:\» differ too, one being
// relative to the drive and the other its root. «/» and «//» are equal only under POSIX, because
// Windows takes the second for a share.
TEST(PathRules, EqualityAndRelativePaths) {
  // In makeRelative the first argument is the root. A path that does not lie below it comes back
  // unchanged rather than climbing with «..»: «/a» seen from «/a/b» is still «/a». Equal paths
  // give «.». The components are compared as they stand, so the root «a/./b» does not match
  // «a/b/c», and the remainder keeps its own separators, as in «b//c». «C:Home\Bob» is not below
  // «C:\Home», since only one of them is absolute.
  checkAll({
      {"equalFilePath", {"foo", "foo/"}, "true", "="},
      {"equalFilePath", {"foo", "./foo"}, "true", "="},
      {"equalFilePath", {"foo", "/foo"}, "false", "="},
      {"equalFilePath", {"foo", "FOO"}, "false", "true"},
      {"equalFilePath", {R"(C:\a)", "c:/A"}, "false", "true"},
      {"equalFilePath", {"", "."}, "true", "="},
      {"equalFilePath", {"a//b", "a/b"}, "true", "="},
      {"equalFilePath", {"/", "//"}, "true", "false"},
      {"equalFilePath", {"a/b", "a/../a/b"}, "false", "="},
      {"equalFilePath", {"C:", R"(C:\)"}, "false", "="},
      {"makeRelative", {"/home/", "/home/bob/foo/bar"}, "bob/foo/bar", "="},
      {"makeRelative", {"/Home", "/home/bob"}, "/home/bob", "bob"},
      {"makeRelative", {"/fred", "bob"}, "bob", "="},
      {"makeRelative", {"/file/test", "/file/test/fred/"}, "fred/", "="},
      {"makeRelative", {"some/path", "some/path/a/b/c"}, "a/b/c", "="},
      {"makeRelative", {"/a", "/a/"}, ".", "="},
      {"makeRelative", {"/a/b", "/a"}, "/a", "="},
      {"makeRelative", {"/a", "/a/b//c"}, "b//c", "="},
      {"makeRelative", {"//a", "/a/b"}, "/a/b", "="},
      {"makeRelative", {"/", "//"}, ".", "//"},
      {"makeRelative", {"a/./b", "a/b/c"}, "a/b/c", "="},
      {"makeRelative", {R"(C:\Home)", "c:/home/bob"}, "c:/home/bob", "bob"},
      {"makeRelative", {R"(C:\Home)", R"(D:\Home\Bob)"}, R"(D:\Home\Bob)", "="},
      {"makeRelative", {R"(C:\Home)", R"(C:Home\Bob)"}, R"(C:Home\Bob)", "="},
  });
}

// Under POSIX only the empty path and a NUL are invalid. Windows adds forbidden characters, device
// names and incomplete drives. A device name is matched without regard to case, up to the first
// dot and without trailing spaces, so «nul .txt» is invalid, but a leading space or dot, as in «
// nul.txt» and «.con», makes it another name. It must match in full: «LPT10» is fine.
TEST(PathRules, Validity) {
  // The length has to be given for the first text: without it the constructor would stop at the
  // NUL and leave just «a», which is valid.
  const std::string nul("a\0b", 3), tab("f\tb", 3);
  // makeValid replaces each bad character by one «_», so «path:*» ends in two of them, but spares
  // the colon of a drive. A device name gets its «_» before the first dot, «NUL.tar.gz» to
  // «NUL_.tar.gz», because one at the end would leave the part that is matched unchanged.
  // Directories are repaired as well as the last component. Incomplete «\\?\» drives receive the
  // separator they lack.
  checkAll({
      {"isValid", {""}, "false", "="},
      {"isValid", {nul}, "false", "="},
      {"isValid", {"/random_ path:*"}, "true", "false"},
      {"isValid", {R"(c:\test)"}, "true", "="},
      {"isValid", {R"(c:\test:of_test)"}, "true", "false"},
      {"isValid", {"test*"}, "true", "false"},
      {"isValid", {tab}, "true", "false"},
      {"isValid", {R"(c:\test\nul)"}, "true", "false"},
      {"isValid", {R"(c:\test\prn.txt)"}, "true", "false"},
      {"isValid", {R"(c:\nul\file)"}, "true", "false"},
      {"isValid", {"x/CON/y"}, "true", "false"},
      {"isValid", {"nul .txt"}, "true", "false"},
      {"isValid", {" nul.txt"}, "true", "="},
      {"isValid", {"nul."}, "true", "false"},
      {"isValid", {"aux.tar.gz"}, "true", "false"},
      {"isValid", {R"(con\)"}, "true", "false"},
      {"isValid", {"clock$"}, "true", "false"},
      {"isValid", {"COM0"}, "true", "="},
      {"isValid", {"LPT10"}, "true", "="},
      {"isValid", {".con"}, "true", "="},
      {"isValid", {"C:"}, "true", "="},
      {"isValid", {R"(\)"}, "true", "="},
      {"isValid", {R"(\\)"}, "true", "false"},
      {"isValid", {R"(\\\foo)"}, "true", "false"},
      {"isValid", {R"(\\?\D:file)"}, "true", "false"},
      {"isValid", {R"(\\?\D:\file)"}, "true", "="},
      {"isValid", {R"(\\?\UNC\srv)"}, "true", "false"},
      {"isValid", {R"(\\?\UNC\srv\)"}, "true", "="},
      {"isValid", {R"(\\server|x\share)"}, "true", "="},
      {"makeValid", {""}, "_", "="},
      {"makeValid", {nul}, "a_b", "="},
      {"makeValid", {"/random_ path:*"}, "/random_ path:*", "/random_ path__"},
      {"makeValid", {R"(c:\test:of_test)"}, R"(c:\test:of_test)", R"(c:\test_of_test)"},
      {"makeValid", {"test*"}, "test*", "test_"},
      {"makeValid", {"c:?"}, "c:?", "c:_"},
      {"makeValid", {tab}, tab, "f_b"},
      {"makeValid", {R"(c:\test\nul)"}, R"(c:\test\nul)", R"(c:\test\nul_)"},
      {"makeValid", {R"(c:\test\prn.txt)"}, R"(c:\test\prn.txt)", R"(c:\test\prn_.txt)"},
      {"makeValid", {R"(c:\nul\file)"}, R"(c:\nul\file)", R"(c:\nul_\file)"},
      {"makeValid", {"x/CON/y"}, "x/CON/y", "x/CON_/y"},
      {"makeValid", {R"(con\)"}, R"(con\)", R"(con_\)"},
      {"makeValid", {"clock$"}, "clock$", "clock$_"},
      {"makeValid", {"nul .txt"}, "nul .txt", "nul _.txt"},
      {"makeValid", {"NUL.tar.gz"}, "NUL.tar.gz", "NUL_.tar.gz"},
      {"makeValid", {"nul."}, "nul.", "nul_."},
      // The rules drop the rest after a share drive of separators only.
      {"makeValid", {R"(\\)"}, R"(\\)", R"(\\drive)"},
      {"makeValid", {R"(\\\foo)"}, R"(\\\foo)", R"(\\drive)"},
      {"makeValid", {R"(\\?\D:file)"}, R"(\\?\D:file)", R"(\\?\D:\file)"},
      {"makeValid", {R"(\\?\UNC\srv)"}, R"(\\?\UNC\srv)", R"(\\?\UNC\srv\)"},
      {"makeValid", {R"(c:\a/b)"}, R"(c:\a/b)", "="},
      {"makeValid", {R"(c:\already\/valid)"}, R"(c:\already\/valid)", "="},
      // A NUL inside a share drive is repaired too, so that the result is valid.
      {"makeValid", {std::string("\\\\a\0b\\c", 7)}, R"(\\a_b\c)", "="},
  });
}

}  // namespace

namespace {

// Calls the steps behind the public rules directly, on character strings. Those that look for one
// form of drive return nullopt when the text does not have it, which differs from a drive that is
// found with an empty rest.
TEST(PathRules, InternalDriveStepsAndRootMarkers) {
  using W = CharWindows;
  using P = CharPosix;
  using Pair = W::Pair;
  // All separators after the colon go to the drive, here both backslashes, so the rest never
  // starts with one.
  EXPECT_EQ(W::readDriveLetter(U"c:\\\\x"), (Pair{U"c:\\\\", U"x"}));
  // A digit is no drive letter, even before a colon.
  EXPECT_EQ(W::readDriveLetter(U"1:"), std::nullopt);
  // The step itself works alike under POSIX, backslash included; it is splitDrive that finds no
  // letter drives there.
  EXPECT_EQ(P::readDriveLetter(U"c:\\x"), (Pair{U"c:\\", U"x"}));
  EXPECT_EQ(W::readDriveUNC(U"\\\\?\\UNC\\srv\\x"), (Pair{U"\\\\?\\UNC\\srv\\", U"x"}));
  // Behind «\\?\» a letter drive is accepted without a separator too. Such a path splits, though
  // isValid refuses it.
  EXPECT_EQ(W::readDriveUNC(U"\\\\?\\d:x"), (Pair{U"\\\\?\\d:", U"x"}));
  // A plain share lacks the «?» part, so this step leaves it to readDriveShare.
  EXPECT_EQ(W::readDriveUNC(U"\\\\x"), std::nullopt);
  EXPECT_EQ(W::readDriveShare(U"\\\\srv\\x"), (Pair{U"\\\\srv\\", U"x"}));
  // A share needs two leading separators; one is not enough.
  EXPECT_EQ(W::readDriveShare(U"\\x"), std::nullopt);
  // Takes the text after the two leading separators: the name runs up to the next separator and
  // keeps the whole run that follows.
  EXPECT_EQ(W::readDriveShareName(U"srv\\\\x"), (Pair{U"srv\\\\", U"x"}));
  // Moves the leading separators of the second text to the end of the first, in their order and
  // without rewriting them: «\/» stays mixed.
  EXPECT_EQ(W::addSlash(U"\\\\?\\", U"\\/x"), (Pair{U"\\\\?\\\\/", U"x"}));
  // The root comes back in small letters, whereas normalise writes the drive letter as a capital.
  // It is a key for comparing two roots, not text for output.
  EXPECT_EQ(W::makeRelative_takeAbs(U"C:\\x"), U"c:\\");
  // The slash turns into a backslash, so «c:/x» and «C:\x» yield the same root.
  EXPECT_EQ(W::makeRelative_takeAbs(U"c:/x"), U"c:\\");
  EXPECT_EQ(W::makeRelative_takeAbs(U"\\\\Server\\x"), U"\\\\server\\");
  // Without a drive, the leading separator alone is the root, so «/Home» and «/home/bob» can still
  // be matched under Windows.
  EXPECT_EQ(W::makeRelative_takeAbs(U"/foo"), U"\\");
  // POSIX keeps both slashes, so the root of «//a» differs from that of «/a/b», and makeRelative
  // returns the latter whole.
  EXPECT_EQ(P::makeRelative_takeAbs(U"//a"), U"//");
  // Removes what makeRelative_takeAbs reports, whether a lone separator or a drive as in the next
  // check, so that the remaining components can be compared.
  EXPECT_EQ(W::makeRelative_dropAbs(U"/foo"), U"foo");
  EXPECT_EQ(W::makeRelative_dropAbs(U"C:\\x"), U"x");
  // The drive counts as the directory half even with no separator after it.
  EXPECT_EQ(W::splitFileName_(U"c:foo"), (Pair{U"c:", U"foo"}));
}

}  // namespace
