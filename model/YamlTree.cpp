/*
 * Reads YAML through yaml-cpp's event parser into a Node tree. TreeBuilder attaches each event's
 * node to the innermost open sequence or map, and throws Refused to stop at an anchor, an alias,
 * an unclosed quoted scalar, excess depth or too many nodes. Parse feeds the first document to one
 * builder, then any further document to a SecondDocument that refuses it, and turns every
 * exception into a ParseError. StandardTag and StandardValue turn scalars with standard tags into
 * the plain forms described in the header.
 */
#include "model/YamlTree.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <charconv>
#include <set>
#include <sstream>

namespace tq::yaml {

namespace {

// Thrown by the handler to stop the parser at the first event it refuses.
struct Refused {
  ParseError error;
};

[[noreturn]] void Refuse(const YAML::Mark& mark, std::string message) {
  // The parser's marks count from 0; ParseError counts lines and columns from 1.
  throw Refused{ParseError{mark.line + 1, mark.column + 1, std::move(message)}};
}

// Whether the quoted scalar that starts at `at` is closed before the text
// ends. (The parser takes a double-quoted scalar that runs into the end of
// the text after a line break as if it were closed there.)
bool QuoteClosed(std::string_view text, std::size_t at) {
  // The caller ensures that at is inside the text. In single quotes a backslash is an ordinary
  // character; only "''" stands for an escaped quote.
  const char quote = text[at];
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (quote == '"' && c == '\\') {
      ++i;  // an escaped character
    } else if (c == quote) {
      if (quote == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
        ++i;  // '' stands for one '
        continue;
      }
      return true;
    }
  }
  return false;
}

// The text as the parser counts its positions: UTF-8 after its byte order
// mark; empty for a text in UTF-16 or UTF-32, whose positions are not bytes.
std::string_view CountedText(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) return text.substr(3);
  // A NUL in the first four bytes is taken as UTF-16 or UTF-32. The empty result makes CheckClosed
  // skip every scalar.
  if (text.starts_with("\xFE\xFF") || text.starts_with("\xFF\xFE") ||
      text.substr(0, 4).find('\0') != std::string_view::npos)
    return {};
  return text;
}

class TreeBuilder : public YAML::EventHandler {
 public:
  explicit TreeBuilder(std::string_view text) : text_(CountedText(text)) {}
  // The node added while nothing is open: the top node of the document.
  std::unique_ptr<Node> root;

  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}

  void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    Plain(mark, anchor);
    Add(mark, Node::Kind::Null, {}, {});
  }
  void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override {
    Refuse(mark, "aliases (*name) are not accepted");
  }
  void OnAnchor(const YAML::Mark& mark, const std::string&) override {
    Refuse(mark, "anchors (&name) are not accepted");
  }
  void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                const std::string& value) override {
    Plain(mark, anchor);
    CheckClosed(mark);
    Add(mark, Node::Kind::Scalar, tag, value);
  }
  void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                       YAML::EmitterStyle::value) override {
    Open(mark, anchor, Node::Kind::Sequence, tag);
  }
  // Every start pushed its container in Open, so each end pops exactly that container.
  void OnSequenceEnd() override { open_.pop_back(); }
  void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  YAML::EmitterStyle::value) override {
    Open(mark, anchor, Node::Kind::Map, tag);
  }
  void OnMapEnd() override { open_.pop_back(); }

 private:
  static void Plain(const YAML::Mark& mark, YAML::anchor_t anchor) {
    if (anchor != YAML::NullAnchor) Refuse(mark, "anchors (&name) are not accepted");
  }

  Node* Add(const YAML::Mark& mark, Node::Kind kind, const std::string& tag, const std::string& value) {
    // Containers are counted as well as scalars; the 200001st node of any kind is refused.
    if (++count_ > kMaxNodes) Refuse(mark, "too many entries");
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->tag = tag;
    node->value = value;
    node->line = mark.line + 1;
    node->column = mark.column + 1;
    Node* raw = node.get();
    // With nothing open the node becomes the root, so a document that is a lone scalar gives a
    // scalar root.
    if (open_.empty()) root = std::move(node);
    else open_.back()->children.push_back(std::move(node));
    return raw;
  }

  void Open(const YAML::Mark& mark, YAML::anchor_t anchor, Node::Kind kind, const std::string& tag) {
    Plain(mark, anchor);
    // The check runs before the push, so at most 16 containers are open at once and a 17th nested
    // one is refused.
    if (static_cast<int>(open_.size()) >= kMaxDepth) Refuse(mark, "nested too deeply");
    // The raw pointer stays valid after the parent's vector grows, because the vector moves the
    // unique_ptr, not the node it owns.
    open_.push_back(Add(mark, kind, tag, {}));
  }

  // A quoted scalar starts at its mark with its quote.
  void CheckClosed(const YAML::Mark& mark) const {
    // A negative position, or one past the counted text (always the case for UTF-16 or UTF-32
    // input), skips the check.
    if (mark.pos < 0 || static_cast<std::size_t>(mark.pos) >= text_.size()) return;
    const auto at = static_cast<std::size_t>(mark.pos);
    if ((text_[at] == '"' || text_[at] == '\'') && !QuoteClosed(text_, at))
      Refuse(mark, std::string("the quoted value has no closing ") + text_[at]);
  }

  std::string_view text_;
  std::vector<Node*> open_;
  std::size_t count_ = 0;
};

// Refuses any event: a second document.
class SecondDocument : public TreeBuilder {
 public:
  using TreeBuilder::TreeBuilder;
  // Only the document start is overridden; any start seen here belongs to a second document.
  void OnDocumentStart(const YAML::Mark& mark) override { Refuse(mark, "more than one document"); }
};

bool AllIn(std::string_view s, std::string_view allowed) {
  // An empty text is never "all in".
  return !s.empty() && s.find_first_not_of(allowed) == std::string_view::npos;
}

}  // namespace

const char* StandardTag(const std::string& tag) {
  static constexpr std::string_view kPrefix = "tag:yaml.org,2002:";
  // Only the exact prefix followed by one of the five type names matches; "tag:yaml.org,2002:map"
  // gives null.
  if (!tag.starts_with(kPrefix)) return nullptr;
  for (const char* type : {"str", "int", "float", "bool", "null"})
    if (tag.substr(kPrefix.size()) == type) return type;
  return nullptr;
}

bool StandardValue(std::string_view type, const std::string& value, std::string& out, std::string& why) {
  constexpr std::string_view kDigits = "0123456789";
  if (type == "str") {
    out = value;
    return true;
  }
  if (type == "null") {
    // These five spellings of null all give the empty text.
    if (value.empty() || value == "~" || value == "null" || value == "Null" || value == "NULL") {
      out.clear();
      return true;
    }
    why = "is not null";
    return false;
  }
  if (type == "bool") {
    static const std::set<std::string> kTrue{"true", "True", "TRUE"};
    static const std::set<std::string> kFalse{"false", "False", "FALSE"};
    if (kTrue.count(value) || kFalse.count(value)) {
      // Any accepted spelling becomes lower-case "true" or "false".
      out = kTrue.count(value) ? "true" : "false";
      return true;
    }
    why = "is not true or false";
    return false;
  }
  std::string_view v = value;
  std::string sign;
  // The sign is taken off for both int and float. "-" is kept for the output, "+" is dropped.
  if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
    if (v[0] == '-') sign = "-";
    v.remove_prefix(1);
  }
  if (type == "int") {
    unsigned long long n = 0;
    int base = 10;
    // Only lower-case prefixes are recognised. Example: "0x1F" is read in base 16 and gives "31".
    if (v.starts_with("0x") || v.starts_with("0o")) {
      base = v[1] == 'x' ? 16 : 8;
      v.remove_prefix(2);
    }
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n, base);
    // A lone sign or a bare "0x" leaves v empty and is refused. from_chars takes no sign, so "--5"
    // fails here.
    if (v.empty() || ec != std::errc() || ptr != v.data() + v.size()) {
      why = "is not a whole number";
      return false;
    }
    // Zero loses its sign: "-0" gives "0", while "-0x10" gives "-16".
    out = (n == 0 ? std::string() : sign) + std::to_string(n);
    return true;
  }
  // float: digits with an optional point and exponent, written out in full.
  const auto e = v.find_first_of("eE");
  const std::string_view mantissa = v.substr(0, e);
  std::string_view exponent = e == std::string_view::npos ? std::string_view() : v.substr(e + 1);
  const auto dot = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : mantissa.substr(dot + 1);
  int shift = 0;
  if (e != std::string_view::npos) {
    const bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.remove_prefix(1);
    // At most two exponent digits keep the shift within ±99, so stoi cannot overflow. "1e" is
    // refused because an empty exponent fails AllIn.
    if (!AllIn(exponent, kDigits) || exponent.size() > 2) {
      why = "is not a number";
      return false;
    }
    shift = std::stoi(std::string(exponent)) * (negative ? -1 : 1);
  }
  // At least one side of the point needs digits: ".5" and "5." pass, "." and "-" fail.
  if ((whole.empty() && fraction.empty()) || (!whole.empty() && !AllIn(whole, kDigits)) ||
      (!fraction.empty() && !AllIn(fraction, kDigits))) {
    why = "is not a number";
    return false;
  }
  // The point moved by the exponent, the digits kept ("1.0" stays "1.0", as
  // the pages write some values); no leading zeros.
  if (e == std::string_view::npos && !whole.empty()) {
    // Example: "-2.50" comes back as "-2.50", keeping its trailing zero.
    out = sign + std::string(mantissa);
    return true;
  }
  // Example: "1.25e1" gives digits "125" and point 1+1=2, so "12.5". ".5" gives point 0, so "0.5".
  std::string digits = std::string(whole) + std::string(fraction);
  int point = static_cast<int>(whole.size()) + shift;
  if (point < 0) {
    // Example: "5e-2" gives point 1-2=-1, so one zero is prefixed ("05") and the point moves to 0,
    // giving "0.05".
    digits.insert(0, static_cast<std::size_t>(-point), '0');
    point = 0;
  }
  // Example: "3e2" gives point 3 beyond the one digit, so "00" is appended and the result is "300"
  // with no decimal part.
  if (point > static_cast<int>(digits.size())) digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
  std::string integral = digits.substr(0, static_cast<std::size_t>(point));
  std::string decimals = digits.substr(static_cast<std::size_t>(point));
  integral.erase(0, integral.find_first_not_of('0') == std::string::npos ? integral.size()
                                                                          : integral.find_first_not_of('0'));
  if (integral.empty()) integral = "0";
  // A zero value drops its sign: "-0.0e1" gives "0.0".
  const bool zero = integral == "0" && decimals.find_first_not_of('0') == std::string::npos;
  out = (zero ? std::string() : sign) + integral + (decimals.empty() ? std::string() : "." + decimals);
  return true;
}

std::unique_ptr<Node> Parse(std::string_view text, ParseError& error) {
  error = {};
  if (text.size() > kMaxTextBytes) {
    error.message = "the file is larger than 4 MiB";
    return nullptr;
  }
  try {
    std::istringstream in{std::string(text)};
    YAML::Parser parser(in);
    TreeBuilder builder(text);
    if (!parser.HandleNextDocument(builder) || !builder.root) return std::make_unique<Node>();
    SecondDocument second(text);
    // A fresh builder refuses the start of any further document; with no further document, nothing
    // happens.
    parser.HandleNextDocument(second);
    return std::move(builder.root);
  } catch (const Refused& r) {
    error = r.error;
  } catch (const YAML::Exception& e) {
    // yaml-cpp's syntax errors carry their mark, counted from 0.
    error = ParseError{e.mark.line + 1, e.mark.column + 1, e.msg};
  } catch (const std::exception& e) {
    // Any other exception is reported without a place.
    error.message = e.what();
  }
  return nullptr;
}

}  // namespace tq::yaml
