// The URI grammar as rules over the parser-combinator layer, named after
// the rules of RFC 3986 they implement. Every rule returns exactly the text
// it matched (delimiters kept, nothing decoded). The parse functions of
// Network/URI/Parse.hpp run these, after a hand-written fast path.
#pragma once

#include <Network/URI/Parsec.hpp>
#include <Network/URI/Record.hpp>

#include <optional>
#include <utility>
#include <variant>

namespace Network::URI::Grammar {

using Parsec::Parser;
using AuthPath = std::pair<std::optional<URIAuth>, String>;

// Character rules.
const Parser<String>& unreservedChar();
const Parser<String>& pctEncoded();
const Parser<String>& subDelims();
const Parser<String>& regNameChar();  // labelled "Name character"
const Parser<String>& zoneChar();
const Parser<String>& zoneID();
const Parser<String>& zoneSuffix();   // "%25" and the zone, or "" with nothing read
Parser<String> componentChar(String extras);
const Parser<String>& pchar();            // extras ":@"
const Parser<String>& queryChar();        // extras ":@/?"
const Parser<String>& userinfoChar();     // extras ";:&=+$,"
const Parser<String>& segmentNzNcChar();  // extras "@"
const Parser<String>& queryText();        // after '?': "?" and the text
const Parser<String>& fragmentText();     // after '#': "#" and the text
Parser<URI> relativeRefTail(std::optional<URIAuth> auth, String path);
const Parser<String>& ipvfutureChar();
const Parser<String>& ipvfutureTail();  // after 'v'

// Scheme, the no-scheme check and the closing steps.
const Parser<String>& uscheme();
const Parser<std::monostate>& noScheme();
const Parser<String>& portBody();  // after ':'
Parser<String> userinfoTerminator(std::vector<String> pieces);
Parser<String> ipLiteralClose(String address);

// Paths.
const Parser<String>& segment();
const Parser<String>& slashSegment();
Parser<AuthPath> pathAbempty(std::optional<URIAuth> auth);
Parser<String> pathContinuation(String first);
const Parser<String>& segmentNz();
const Parser<String>& pathRootless();
const Parser<String>& pathAbsolute();
const Parser<String>& pathNoscheme();

// Addresses.
const Parser<String>& decOctet();
const Parser<String>& ipv4address();
const Parser<String>& h16();
const Parser<String>& h16Colon();
Parser<String> h16Prefix(int n);
const Parser<String>& ls32();
const Parser<String>& ipv6address();

// Host, authority and the parts after a scheme or at the start of a
// relative reference.
const Parser<String>& ipLiteral();
const Parser<String>& regName();
const Parser<String>& host();
const Parser<URIAuth>& authority();
const Parser<AuthPath>& authorityAndPath();  // after "//"
const Parser<AuthPath>& hierPart();
const Parser<AuthPath>& relativePart();

// The top rules.
const Parser<URI>& uri();
const Parser<URI>& absoluteURI();
const Parser<URI>& relativeRef();
const Parser<URI>& uriReference();

// p followed by the end of input.
template <class T>
Parser<T> whole(Parser<T> p) {
  return Parsec::before(std::move(p), Parsec::eof());
}

}  // namespace Network::URI::Grammar
