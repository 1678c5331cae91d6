#include "catchlog/CatchLog.h"

#include "shell/runtime/FieldReader.h"
#include "shell/runtime/Format.h"
#include "shell/runtime/LinePrinter.h"
#include "shell/runtime/TextFiles.h"

namespace pelorin {

void appendCatchRecord(const std::filesystem::path& logFile, std::int16_t fishIndex,
                       const FishCatalog& catalog, const Clock& clock) {
  const Text catchText = formatDateTime(clock.now(), "mm/dd hh:nn ") +
                         catalog.names[static_cast<size_t>(fishIndex)];
  appendToFile(logFile, printLine(fishIndex, catchText.toBytes()));
}

void readCatchLog(const std::filesystem::path& logFile, const CatchRecordSink& onRecord) {
  const auto bytes = tryReadWholeFile(logFile);
  if (!bytes) return;
  FieldReader reader(*bytes);
  while (!reader.atEnd()) {
    const auto fishIndex = reader.readInteger();
    if (!fishIndex) return;
    const auto catchText = reader.readText();
    if (!catchText) return;
    onRecord(*fishIndex, *catchText);
  }
}

}  // namespace pelorin
