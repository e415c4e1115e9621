/*
 * Builds Qt JSON from the record walk with a stack of nodes. Each Begin pushes an empty object or
 * array node; each End pops the top node and stores it in the node below, under its name in an
 * object or appended to an array. The root object stays at the bottom and is what Result returns,
 * so only closed records appear in it. ImageToJson and RadioInfoToJson each run one walk, while
 * DifferencesToJson builds its object directly.
 */
#include "cli/JsonOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <vector>

#include "cli/ImageFields.h"

namespace tq::cli {

namespace {

// Builds nested QJsonObjects and QJsonArrays as the walk enters and leaves records.
class JsonBuilder : public FieldVisitor {
 public:
  JsonBuilder() { stack_.push_back(Node{QString(), false, QJsonObject(), QJsonArray()}); }

  void BeginObject(const std::string& name) override { stack_.push_back(Node{Key(name), false, {}, {}}); }
  void BeginArray(const std::string& name) override { stack_.push_back(Node{Key(name), true, {}, {}}); }
  void EndObject() override { Close(); }
  void EndArray() override { Close(); }
  void Number(const std::string& name, int value) override { Put(Key(name), QJsonValue(value)); }
  void Text(const std::string& name, const std::string& value) override {
    // Texts in a data file are in the system's code page.
    Put(Key(name), QJsonValue(QString::fromLocal8Bit(value.data(), static_cast<qsizetype>(value.size()))));
  }

  QJsonObject Result() const { return stack_.front().object; }

 private:
  struct Node {
    QString name;
    bool array;
    QJsonObject object;
    QJsonArray elements;
  };

  static QString Key(const std::string& name) { return QString::fromStdString(name); }

  void Put(const QString& key, const QJsonValue& value) {
    Node& top = stack_.back();
    // In an array the key is dropped. In an object, a repeated key replaces the earlier value.
    if (top.array)
      top.elements.append(value);
    else
      top.object.insert(key, value);
  }

  void Close() {
    // The root cannot be popped, so an extra End is ignored and Result keeps everything built so
    // far.
    if (stack_.size() < 2) return;
    Node node = std::move(stack_.back());
    stack_.pop_back();
    Put(node.name, node.array ? QJsonValue(node.elements) : QJsonValue(node.object));
  }

  std::vector<Node> stack_;
};

}  // namespace

QJsonObject ImageToJson(const RadioImage& image, const SideRecord& side) {
  JsonBuilder b;
  VisitImage(image, b);
  // VisitSide emits the side fields by their names after the dot, so this object holds them under
  // their short names.
  b.BeginObject("SideRecord");
  VisitSide(side, b);
  b.EndObject();
  return b.Result();
}

QJsonObject RadioInfoToJson(const RadioInfoRecord& info) {
  JsonBuilder b;
  VisitRadioInfo(info, b);
  return b.Result();
}

QByteArray JsonText(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Indented); }

QJsonObject DifferencesToJson(const std::string& a, const std::string& b,
                              const std::vector<config::Difference>& differences) {
  QJsonArray list;
  for (const config::Difference& d : differences) {
    QJsonObject item;
    // A channel of 0 or less becomes JSON null, so entries that are not tied to a channel carry no
    // number.
    item["channel"] = d.channel > 0 ? QJsonValue(d.channel) : QJsonValue();
    item["field"] = QString::fromStdString(d.field);
    item["key"] = QString::fromStdString(d.key);
    item["from"] = QString::fromStdString(d.from);
    item["to"] = QString::fromStdString(d.to);
    item["line"] = QString::fromStdString(d.Line());
    list.append(item);
  }
  QJsonObject out;
  out["a"] = QString::fromStdString(a);
  out["b"] = QString::fromStdString(b);
  out["differences"] = list;
  out["count"] = static_cast<int>(differences.size());
  return out;
}

}  // namespace tq::cli
