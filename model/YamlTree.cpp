#include "model/YamlTree.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <sstream>

namespace tq::yaml {

namespace {

// Thrown by the handler to stop the parser at the first event it refuses.
struct Refused {
  ParseError error;
};

[[noreturn]] void Refuse(const YAML::Mark& mark, std::string message) {
  throw Refused{ParseError{mark.line + 1, mark.column + 1, std::move(message)}};
}

class TreeBuilder : public YAML::EventHandler {
 public:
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
    Add(mark, Node::Kind::Scalar, tag, value);
  }
  void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                       YAML::EmitterStyle::value) override {
    Open(mark, anchor, Node::Kind::Sequence, tag);
  }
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
    if (++count_ > kMaxNodes) Refuse(mark, "too many entries");
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->tag = tag;
    node->value = value;
    node->line = mark.line + 1;
    node->column = mark.column + 1;
    Node* raw = node.get();
    if (open_.empty()) root = std::move(node);
    else open_.back()->children.push_back(std::move(node));
    return raw;
  }

  void Open(const YAML::Mark& mark, YAML::anchor_t anchor, Node::Kind kind, const std::string& tag) {
    Plain(mark, anchor);
    if (static_cast<int>(open_.size()) >= kMaxDepth) Refuse(mark, "nested too deeply");
    open_.push_back(Add(mark, kind, tag, {}));
  }

  std::vector<Node*> open_;
  std::size_t count_ = 0;
};

// Refuses any event: a second document.
class SecondDocument : public TreeBuilder {
 public:
  void OnDocumentStart(const YAML::Mark& mark) override { Refuse(mark, "more than one document"); }
};

}  // namespace

std::unique_ptr<Node> Parse(std::string_view text, ParseError& error) {
  error = {};
  if (text.size() > kMaxTextBytes) {
    error.message = "the file is larger than 4 MiB";
    return nullptr;
  }
  try {
    std::istringstream in{std::string(text)};
    YAML::Parser parser(in);
    TreeBuilder builder;
    if (!parser.HandleNextDocument(builder) || !builder.root) return std::make_unique<Node>();
    SecondDocument second;
    parser.HandleNextDocument(second);
    return std::move(builder.root);
  } catch (const Refused& r) {
    error = r.error;
  } catch (const YAML::Exception& e) {
    error = ParseError{e.mark.line + 1, e.mark.column + 1, e.msg};
  } catch (const std::exception& e) {
    error.message = e.what();
  }
  return nullptr;
}

}  // namespace tq::yaml
