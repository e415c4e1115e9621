#pragma once
// JSON forms of the records, built with Qt's JSON classes from the same walk
// over the records that names the fields everywhere else (ImageFields.h).
#include <QByteArray>
#include <QJsonObject>

#include "model/RadioImage.h"
#include "model/RadioInfo.h"

namespace tq::cli {

// The whole image, every record and field under its name, with the side
// record under "SideRecord".
QJsonObject ImageToJson(const RadioImage& image, const SideRecord& side);
// The radio information record.
QJsonObject RadioInfoToJson(const RadioInfoRecord& info);
// Indented UTF-8 text of an object.
QByteArray JsonText(const QJsonObject& object);

}  // namespace tq::cli
