// The terminal capability database: descriptions set up by name, flag,
// number and string lookups, parameter substitution, the outputs composed
// from several capabilities, and terminal output values written to a handle
// with the padding the description asks for.
//
// Every lookup makes its description current for its length and puts the
// one that was current back; one lock serialises them, so descriptions may
// be used from several threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <System/IO.hpp>

namespace System::Console::Promptly::Backend::TermCaps {

// The set-up failure: "setupTerm: Couldn't look up terminfo entry \"name\"".
class SetupTermError : public Kern::SomeException {
 public:
  explicit SetupTermError(std::string message) : SomeException(std::move(message)) {}
};

// A description; shared, freed when the last copy (and every output still
// being written from it) is gone.
class Terminal {
 public:
  struct Impl;
  explicit Terminal(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  [[nodiscard]] const std::shared_ptr<Impl>& impl() const noexcept { return impl_; }
  [[nodiscard]] const std::string& name() const noexcept;

 private:
  std::shared_ptr<Impl> impl_;
};

// The name's description; "" means "dumb".
[[nodiscard]] Terminal setupTerm(const std::string& name);
// The description that TERM names (unset or empty: "dumb").
[[nodiscard]] Terminal setupTermFromEnv();

// Runs f with t current, the previous description current again after. f
// runs under the database's lock, which a fork waits for: look-ups and
// nothing that waits for another thread.
void withCurTerm(const Terminal& t, const std::function<void()>& f);

[[nodiscard]] bool getFlag(const Terminal& t, const std::string& cap);
[[nodiscard]] std::optional<std::int64_t> getNum(const Terminal& t, const std::string& cap);
[[nodiscard]] std::optional<std::string> getStr(const Terminal& t, const std::string& cap);
// The capability's text with the parameters put in (at most one is used).
[[nodiscard]] std::string substitute(const Terminal& t, const std::string& cap, const std::vector<std::int64_t>& params);

// Terminal output: plain text, or a capability's bytes with the count of
// lines it affects (for its padding).
class TermOutput {
 public:
  struct Item {
    bool isCommand = false;
    Kern::String text;      // plain text
    std::string command;    // capability bytes
    int affected = 1;
    friend bool operator==(const Item&, const Item&) = default;
  };
  TermOutput() = default;
  [[nodiscard]] static TermOutput text(Kern::String s);
  [[nodiscard]] static TermOutput command(std::string bytes, int affected = 1);
  [[nodiscard]] const std::vector<Item>& items() const noexcept { return items_; }
  [[nodiscard]] bool empty() const noexcept { return items_.empty(); }
  TermOutput& operator+=(const TermOutput& o);
  friend TermOutput operator+(TermOutput a, const TermOutput& b) { return a += b; }
  friend bool operator==(const TermOutput&, const TermOutput&) = default;

 private:
  std::vector<Item> items_;
};

using CountOutput = std::function<TermOutput(std::int64_t)>;

// A plain capability as a command; nothing when the description lacks it.
[[nodiscard]] std::optional<TermOutput> stringOutput(const Terminal& t, const std::string& cap);
// A parametrised capability as a function of its one parameter.
[[nodiscard]] std::optional<CountOutput> parmOutput(const Terminal& t, const std::string& cap);
// The move of n cells from a one-step and a parametrised capability: nothing
// for 0 (and less), the one-step for 1, else the parametrised one, else the
// one-step n times. Nothing when both are missing.
[[nodiscard]] std::optional<CountOutput> combinedMove(const Terminal& t, const std::string& one, const std::string& many);
// To the start of the next row, scrolling at the bottom: cr then ind, else
// nel, else cr then cud1.
[[nodiscard]] std::optional<TermOutput> newlineOutput(const Terminal& t);
[[nodiscard]] std::optional<TermOutput> visualBellOutput(const Terminal& t);
// clear, padded for the given count of lines.
[[nodiscard]] std::optional<CountOutput> clearScreenOutput(const Terminal& t);

// The bytes of the output: text in the handle's encoding (the handle's own
// byte form in binary mode), commands with their padding.
[[nodiscard]] std::string renderTermOutput(const System::IO::Handle& h, const Terminal& t, const TermOutput& o);
// Writes the output with one write and flushes.
void hRunTermOutput(const System::IO::Handle& h, const Terminal& t, const TermOutput& o);

std::ostream& operator<<(std::ostream& os, const TermOutput& o);

}  // namespace System::Console::Promptly::Backend::TermCaps
