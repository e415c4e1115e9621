#pragma once
// JSON forms of the records, built with Qt's JSON classes from the same walk
// over the records that names the fields everywhere else (ImageFields.h).
#include <QByteArray>
#include <QJsonObject>

#include <string>
#include <vector>

#include "model/ConfigDiff.h"
#include "model/RadioImage.h"
#include "model/RadioInfo.h"

namespace tq::cli {

// The whole image, every record and field under its name, with the side
// record under "SideRecord".
QJsonObject ImageToJson(const RadioImage& image, const SideRecord& side);
// The radio information record.
QJsonObject RadioInfoToJson(const RadioInfoRecord& info);
// The differences of `tq318 diff A B`: A, B, every difference by channel,
// field, key, the two values and its line, and the count.
QJsonObject DifferencesToJson(const std::string& a, const std::string& b,
                              const std::vector<config::Difference>& differences);
// Indented UTF-8 text of an object.
QByteArray JsonText(const QJsonObject& object);

}  // namespace tq::cli
