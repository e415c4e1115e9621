#pragma once
// A YAML text read into a small tree of maps, sequences and scalars, each
// with its line and column, through yaml-cpp's event parser. The tree is
// built under limits, so a hostile text cannot exhaust memory or time:
// the size of the text, the depth of nesting and the number of nodes are
// bounded, and anchors and aliases (which could expand a small text into a
// huge one) are refused before any node is built from them.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq::yaml {

inline constexpr std::size_t kMaxTextBytes = 4u * 1024u * 1024u;  // 4 MiB
inline constexpr int kMaxDepth = 16;
inline constexpr std::size_t kMaxNodes = 200000;

struct Node {
  enum class Kind { Null, Scalar, Sequence, Map };
  Kind kind = Kind::Null;
  std::string tag;    // "?" plain scalar, "!" quoted scalar, or an explicit tag ("!stored")
  std::string value;  // a scalar's text
  int line = 0;       // from 1
  int column = 0;     // from 1
  // A sequence's items; a map's keys and values, alternating.
  std::vector<std::unique_ptr<Node>> children;

  bool IsScalar() const { return kind == Kind::Scalar; }
  bool IsMap() const { return kind == Kind::Map; }
  bool IsSequence() const { return kind == Kind::Sequence; }
  bool Quoted() const { return kind == Kind::Scalar && tag == "!"; }
  std::size_t MapSize() const { return children.size() / 2; }
  const Node& Key(std::size_t i) const { return *children[2 * i]; }
  const Node& Value(std::size_t i) const { return *children[2 * i + 1]; }
};

struct ParseError {
  int line = 0;    // from 1; 0 when the error has no place
  int column = 0;
  std::string message;
};

// The type a standard scalar tag of YAML names ("tag:yaml.org,2002:int" is
// "int"; also "str", "float", "bool" and "null"), or null for any other tag.
// A YAML library writing its canonical style tags every value so (!!int 12).
const char* StandardTag(const std::string& tag);

// A standard scalar's value in the plain form a reader of plain values takes:
// an integer in decimal (from 0x and 0o too), a float without exponent (its
// digits kept: 1.0 stays 1.0), a boolean as true or false, null as "", a
// string as it stands. False (with why) when the value is not of its type.
bool StandardValue(std::string_view type, const std::string& value, std::string& plain, std::string& why);

// The one document of a text; an empty text gives a Null root. Refused with
// an error: a text over kMaxTextBytes, a syntax error, more than one
// document, nesting deeper than kMaxDepth, more than kMaxNodes nodes, an
// anchor or an alias.
std::unique_ptr<Node> Parse(std::string_view text, ParseError& error);

}  // namespace tq::yaml
