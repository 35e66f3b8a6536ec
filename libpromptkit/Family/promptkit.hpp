// libpromptkit's whole public face: every module but the internal ones.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/Backend.hpp>
#include <System/Console/Promptly/Backend/DumbTerm.hpp>
#include <System/Console/Promptly/Backend/Posix.hpp>
#include <System/Console/Promptly/Backend/Posix/Encoder.hpp>
#include <System/Console/Promptly/Backend/TermCaps.hpp>
#include <System/Console/Promptly/Backend/Terminfo.hpp>
#include <System/Console/Promptly/Backend/WCWidth.hpp>
#include <System/Console/Promptly/Command.hpp>
#include <System/Console/Promptly/Command/Completion.hpp>
#include <System/Console/Promptly/Command/History.hpp>
#include <System/Console/Promptly/Command/KillRing.hpp>
#include <System/Console/Promptly/Command/Undo.hpp>
#include <System/Console/Promptly/Completion.hpp>
#include <System/Console/Promptly/Emacs.hpp>
#include <System/Console/Promptly/History.hpp>
#include <System/Console/Promptly/IO.hpp>
#include <System/Console/Promptly/InputT.hpp>
#include <System/Console/Promptly/Internal.hpp>
#include <System/Console/Promptly/Key.hpp>
#include <System/Console/Promptly/LineState.hpp>
#include <System/Console/Promptly/Monads.hpp>
#include <System/Console/Promptly/Prefs.hpp>
#include <System/Console/Promptly/Recover.hpp>
#include <System/Console/Promptly/RunCommand.hpp>
#include <System/Console/Promptly/Term.hpp>
#include <System/Console/Promptly/Vi.hpp>
#include <promptly_terminfo.h>
#include <promptly_wcwidth.h>
