#pragma once
// Comma-separated text as spreadsheets and radio tools write it: fields
// separated by ",", records ended by CRLF, LF or CR, fields in double quotes
// when they hold a comma, a quote ("" inside) or a line break. A UTF-8
// byte-order mark at the start is skipped; blank lines are skipped.
//
// The reader is bounded, because a channel list is small and the file may be
// anything: a size limit, a field-count limit per record and a field-length
// limit. Text with a NUL byte is refused as binary, and a quote that is never
// closed is refused with the line where it opened.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

struct CsvLimits {
  std::size_t maxBytes = 4u * 1024u * 1024u;
  std::size_t maxFields = 256;
  std::size_t maxFieldLength = 4096;
};

enum class CsvProblem { None, TooLarge, Binary, TooManyFields, FieldTooLong, UnclosedQuote };

struct CsvRecord {
  int line = 0;  // the line (1-based) where the record starts
  std::vector<std::string> fields;
};

struct CsvReadResult {
  CsvProblem problem = CsvProblem::None;
  int problemLine = 0;  // where the problem was found
  std::vector<CsvRecord> records;
  bool ok() const { return problem == CsvProblem::None; }
};

CsvReadResult ReadCsv(std::string_view text, const CsvLimits& limits = {});

// One field as written: quoted when it holds a comma, a quote, CR or LF,
// starts or ends with a blank, or starts with a UTF-8 byte-order mark.
std::string CsvField(std::string_view value);
// A record: the fields joined by "," and ended by CRLF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace tq
