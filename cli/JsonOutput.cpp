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
    if (top.array)
      top.elements.append(value);
    else
      top.object.insert(key, value);
  }

  void Close() {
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

}  // namespace tq::cli
