/*
 * Reads and writes comma-separated records. ReadCsv walks the text once, byte by byte, building
 * one record per line. Any limit or format problem discards every record already read and reports
 * the problem with a line number. CsvField and CsvLine write the quoted form that the reader takes
 * apart.
 */
#include "CsvTable.h"

namespace tq {
namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
}  // namespace

CsvReadResult ReadCsv(std::string_view text, const CsvLimits& limits) {
  CsvReadResult result;
  auto fail = [&](CsvProblem p, int line) {
    result.problem = p;
    result.problemLine = line;
    result.records.clear();
    return result;
  };
  // The size limit applies to the text as given, byte-order mark included.
  if (text.size() > limits.maxBytes) return fail(CsvProblem::TooLarge, 0);
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());

  int line = 1;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    CsvRecord record;
    record.line = line;
    std::string field;
    bool recordEnded = false;
    while (!recordEnded) {
      field.clear();
      if (i < n && text[i] == '"') {
        const int openedAt = line;
        ++i;
        bool closed = false;
        while (i < n) {
          const char c = text[i];
          if (c == '\0') return fail(CsvProblem::Binary, line);
          if (c == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              field.push_back('"');
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          // Line breaks inside a quoted field are kept and counted: CRLF counts once, at its LF,
          // and a lone CR or LF counts once each.
          if (c == '\n' || (c == '\r' && !(i + 1 < n && text[i + 1] == '\n'))) ++line;
          field.push_back(c);
          ++i;
          if (field.size() > limits.maxFieldLength) return fail(CsvProblem::FieldTooLong, line);
        }
        // An unclosed quote is reported at the line where it opened, not at the end of the text.
        if (!closed) return fail(CsvProblem::UnclosedQuote, openedAt);
      }
      // Unquoted text, or text after a closing quote, up to the next separator.
      while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
        if (text[i] == '\0') return fail(CsvProblem::Binary, line);
        field.push_back(text[i]);
        ++i;
        if (field.size() > limits.maxFieldLength) return fail(CsvProblem::FieldTooLong, line);
      }
      // The limit is checked before the field is added, so a record of exactly maxFields fields
      // passes and one more fails.
      if (record.fields.size() >= limits.maxFields) return fail(CsvProblem::TooManyFields, record.line);
      record.fields.push_back(field);
      if (i < n && text[i] == ',') {
        ++i;
        continue;
      }
      // End of the record: CRLF, LF, CR or the end of the text.
      if (i < n && text[i] == '\r') ++i;
      if (i < n && text[i] == '\n') ++i;
      ++line;
      recordEnded = true;
    }
    // A record of one empty field comes from an empty line or from a line holding only two quotes;
    // both are dropped.
    const bool blank = record.fields.size() == 1 && record.fields[0].empty();
    if (!blank) result.records.push_back(std::move(record));
  }
  return result;
}

std::string CsvField(std::string_view value) {
  // A byte-order mark at the start of a field would be taken for the file's
  // own when the field comes first: quoted, it stays part of the field.
  const bool quote = value.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!value.empty() && (value.front() == ' ' || value.back() == ' ')) ||
                     value.starts_with(kUtf8Bom);
  if (!quote) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    // A quote is doubled, so a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// For example, no fields or one empty field both give just CRLF, which the reader skips as blank.
std::string CsvLine(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    out += CsvField(fields[i]);
  }
  out += "\r\n";
  return out;
}

}  // namespace tq
