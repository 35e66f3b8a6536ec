# Writes libpreludeshim's re-export modules and their .Repl twins.
import os
K = "Kern"
T = {
 "Control.Concurrent": (["Kern/Conc.hpp"], ["Kern::Conc::ThreadId","Kern::Conc::forkIO","Kern::Conc::killThread","Kern::Conc::myThreadId","Kern::Conc::threadDelay","Kern::Conc::throwTo","Kern::Conc::yield"]),
 "Control.Concurrent.MVar": (["Kern/Conc.hpp"], ["Kern::Conc::MVar","Kern::Conc::newMVar","Kern::Conc::newEmptyMVar","Kern::Conc::takeMVar","Kern::Conc::putMVar","Kern::Conc::readMVar","Kern::Conc::swapMVar","Kern::Conc::tryTakeMVar","Kern::Conc::tryPutMVar","Kern::Conc::tryReadMVar","Kern::Conc::isEmptyMVar","Kern::Conc::modifyMVar","Kern::Conc::modifyMVar_"]),
 "Control.Exception": (["Kern/Conc.hpp","Kern/Exception.hpp"], ["Kern::SomeException","Kern::SomeAsyncException","Kern::AsyncException","Kern::ArithException","Kern::ErrorCall","Kern::AssertionFailed","Kern::PatternMatchFail","Kern::NonTermination","Kern::Deadlock","Kern::BlockedIndefinitelyOnMVar","Kern::BlockedIndefinitelyOnSTM","Kern::ThreadKilled","Kern::UserInterrupt","Kern::IOError","Kern::Conc::mask","Kern::Conc::mask_","Kern::Conc::uninterruptibleMask","Kern::Conc::getMaskingState","Kern::Conc::MaskingState","Kern::Conc::bracket","Kern::Conc::onException"]),
 "Control.Monad": (["Kern/Alternative.hpp","Kern/Applicative.hpp","Kern/Functor.hpp","Kern/Monad.hpp","Kern/Traversable.hpp"], ["Kern::Functor","Kern::fmap","Kern::Applicative","Kern::pure","Kern::ap","Kern::liftA2","Kern::Monad","Kern::MonadPlus","Kern::mzero","Kern::mplus","Kern::MonadFail","Kern::fail","Kern::mapM"]),
 "Control.Monad.Fail": (["Kern/Alternative.hpp"], ["Kern::MonadFail","Kern::fail"]),
 "Control.Monad.IO.Class": ([], []),
 "Control.Monad.ST.Lazy.Unsafe": ([], []),
 "Control.Monad.ST.Unsafe": ([], []),
 "Data.Bifoldable": (["Kern/Bifoldable.hpp"], ["Kern::Bifoldable","Kern::bifoldr","Kern::bifoldl","Kern::bifoldMap"]),
 "Data.Bifoldable1": (["Kern/Foldable1.hpp"], ["Kern::Bifoldable1","Kern::bifoldMap1","Kern::bifold1"]),
 "Data.Bifunctor": (["Kern/Bifunctor.hpp"], ["Kern::Bifunctor","Kern::bimap","Kern::first","Kern::second"]),
 "Data.Bitraversable": (["Kern/Bitraversable.hpp"], ["Kern::Bitraversable","Kern::bitraverse"]),
 "Data.Bits": ([], []),
 "Data.Bool": ([], []),
 "Data.Complex": (["Kern/Complex.hpp"], ["Kern::Complex","Kern::ComplexF"]),
 "Data.Either": (["Kern/Either.hpp"], ["Kern::Either","Kern::Left","Kern::Right"]),
 "Data.Foldable": (["Kern/Foldable.hpp"], ["Kern::Foldable","Kern::foldr","Kern::foldl","Kern::foldlPrime","Kern::foldr1","Kern::foldl1","Kern::foldMap","Kern::fold","Kern::toList","Kern::length","Kern::null","Kern::any","Kern::all","Kern::elem","Kern::find","Kern::sum","Kern::product","Kern::maximum","Kern::minimum"]),
 "Data.Foldable1": (["Kern/Foldable1.hpp"], ["Kern::Foldable1","Kern::foldMap1","Kern::fold1","Kern::foldMap1Prime","Kern::toNonEmpty","Kern::maximum1","Kern::minimum1","Kern::head1","Kern::last1","Kern::foldrMap1","Kern::foldlMap1","Kern::foldrMap1Prime","Kern::foldlMap1Prime"]),
 "Data.Function": (["Kern/Function.hpp"], ["Kern::FunctionF"]),
 "Data.Functor.Compose": (["Kern/Compose.hpp"], ["Kern::Compose","Kern::ComposeF"]),
 "Data.Functor.Const": (["Kern/Const.hpp"], ["Kern::Const","Kern::ConstF"]),
 "Data.Functor.Contravariant": ([], []),
 "Data.Functor.Identity": (["Kern/Identity.hpp","Kern/TyCon.hpp"], ["Kern::Identity","Kern::IdentityF"]),
 "Data.Functor.Product": (["Kern/Compose.hpp"], ["Kern::Product","Kern::ProductF"]),
 "Data.Functor.Sum": (["Kern/Compose.hpp"], ["Kern::FunctorSum","Kern::SumF"]),
 "Data.IORef": ([], []),
 "Data.Monoid": (["Kern/Monoid.hpp","Kern/MonoidWrappers.hpp"], ["Kern::Monoid","Kern::Dual","Kern::Sum","Kern::ProductMonoid","Kern::First","Kern::Last"]),
 "Data.Proxy": (["Kern/Proxy.hpp"], ["Kern::Proxy","Kern::ProxyF"]),
 "Data.Ratio": ([], []),
 "Data.Semigroup": (["Kern/MonoidWrappers.hpp","Kern/Semigroup.hpp"], ["Kern::Semigroup","Kern::sappend","Kern::sconcat","Kern::stimes","Kern::Min","Kern::Max","Kern::First","Kern::Last"]),
 "Data.STRef": ([], []),
 "Data.String": (["Kern/Char.hpp"], ["Kern::String","Kern::StringView","Kern::Char"]),
 "Data.Traversable": (["Kern/Traversable.hpp"], ["Kern::Traversable","Kern::traverse","Kern::mapM","Kern::sequenceA"]),
 "Data.Tuple": (["Kern/Swap.hpp"], ["Kern::swap"]),
 "Data.Type.Coercion": ([], []),
 "Data.Type.Equality": (["Data/Type/Equality.hpp"], ["Data::Type::Equality::Refl","Data::Type::Equality::HRefl","Data::Type::Equality::castWith"]),
 "Data.Version": ([], []),
 "Data.Void": (["Kern/Void.hpp"], ["Kern::Void"]),
 "Data.Word": ([], []),
 "Debug.Trace": ([], []),
 "Foreign": (["Foreign/StablePtr.hpp"], ["Foreign::StablePtr"]),
 "Foreign.ForeignPtr": ([], []),
 "Foreign.ForeignPtr.Safe": ([], []),
 "Foreign.ForeignPtr.Unsafe": ([], []),
 "Foreign.Marshal.Alloc": ([], []),
 "Foreign.Marshal.Array": ([], []),
 "Foreign.Marshal": ([], []),
 "Foreign.Marshal.Safe": ([], []),
 "Foreign.Marshal.Unsafe": ([], []),
 "Foreign.Marshal.Utils": ([], []),
 "Numeric": ([], []),
 "Numeric.Natural": ([], []),
 "Prelude": (["Kern/Applicative.hpp","Kern/Either.hpp","Kern/Foldable.hpp","Kern/Functor.hpp","Kern/Monad.hpp","Kern/Monoid.hpp","Kern/NonEmpty.hpp","Kern/Read.hpp","Kern/Semigroup.hpp","Kern/Show.hpp","Kern/Traversable.hpp"],
   ["Kern::Either","Kern::Left","Kern::Right","Kern::Functor","Kern::fmap","Kern::Applicative","Kern::pure","Kern::Monad","Kern::Foldable","Kern::foldr","Kern::foldl","Kern::foldMap","Kern::toList","Kern::length","Kern::null","Kern::elem","Kern::sum","Kern::product","Kern::maximum","Kern::minimum","Kern::any","Kern::all","Kern::Traversable","Kern::traverse","Kern::mapM","Kern::sequenceA","Kern::Semigroup","Kern::sappend","Kern::Monoid","Kern::NonEmpty","Kern::Show","Kern::show","Kern::showsPrec","Kern::Read","Kern::reads","Kern::readMaybe"]),
 "System.Environment": (["System/Environment.hpp"], ["System::Environment::getEnv","System::Environment::lookupEnv"]),
 "System.Exit": ([], []),
 "System.IO": (["System/IO.hpp"], ["System::IO::Handle","System::IO::IOMode","System::IO::BufferMode","System::IO::openFile","System::IO::hClose","System::IO::hFlush","System::IO::hGetLine","System::IO::hGetChar","System::IO::hGetContents","System::IO::hPutStr","System::IO::hPutStrLn","System::IO::hIsEOF","System::IO::hSetBuffering","System::IO::hGetBuffering","System::IO::hSetEcho","System::IO::hGetEcho","System::IO::stdin_","System::IO::stdout_","System::IO::stderr_"]),
 "System.IO.Error": (["Kern/Exception.hpp"], ["Kern::IOError","Kern::userError"]),
 "System.IO.Unsafe": ([], []),
 "Text.Read": (["Kern/Read.hpp"], ["Kern::Read","Kern::readMaybe","Kern::readEither","Kern::reads","Kern::readParen","Kern::parens","Kern::lexP"]),
 "Text.Read.Lex": (["Kern/Read.hpp"], ["Kern::Lexeme"]),
}
OWN = ["Data.Functor", "Data.List", "Data.List.NonEmpty", "Data.Typeable", "Type.Reflection"]
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
def path(mod): return root + "/" + mod.replace(".", "/") + "/Compat.hpp"
def ns(mod): return "::".join(mod.split(".")) + "::Compat"
def write(p, text):
    os.makedirs(os.path.dirname(p), exist_ok=True)
    open(p, "w").write(text)
headers = []
for mod, (incs, names) in sorted(T.items()):
    lines = ["// " + mod + ".Compat: the same names whatever the platform's release" + (":" if names else "."),
             "// " + (", ".join(n.split("::")[-1] for n in names) if names else "kern has none of this module's entities yet, so it names none.")]
    # wrap the name line
    text = "\n".join(lines[:1]) + "\n"
    body = lines[1][3:]
    cur = "//"
    for w in body.split(" "):
        if len(cur) + 1 + len(w) > 100:
            text += cur + "\n"; cur = "//"
        cur += " " + w
    text += cur + "\n#pragma once\n\n"
    for i in sorted(incs): text += "#include <" + i + ">\n"
    if incs: text += "\n"
    text += "namespace " + ns(mod) + " {\n\n"
    for n in names: text += "using ::" + n + ";\n"
    if names: text += "\n"
    text += "}  // namespace " + ns(mod) + "\n"
    write(path(mod), text)
    headers.append(mod)
for mod in sorted(list(T) + OWN):
    rp = root + "/" + mod.replace(".", "/") + "/Compat/Repl.hpp"
    write(rp, "// " + mod + ".Compat.Repl: " + mod + ".Compat for interactive sessions, which need nothing more.\n#pragma once\n\n#include <" + mod.replace(".", "/") + "/Compat.hpp>\n")
allh = sorted([m.replace(".", "/") + "/Compat.hpp" for m in list(T) + OWN] + [m.replace(".", "/") + "/Compat/Repl.hpp" for m in list(T) + OWN])
write(root + "/Family/preludeshim.hpp", "// libpreludeshim: a fixed set of core functions whatever the platform's release: safe list\n// indexing, unsnoc, non-empty permutations and sorting, unzip over a functor, type-equality\n// decisions, and the re-export modules with their .Repl twins.\n#pragma once\n\n" + "".join("#include <" + h + ">\n" for h in allh))
print(len(T), len(allh))
