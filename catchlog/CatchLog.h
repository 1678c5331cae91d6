#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "game/FishCatalog.h"
#include "shell/runtime/Clock.h"

namespace pelorin {

// Appends one record, the fish's index, the landing time and its name, to the
// catch log in a single write. A failure raises a RuntimeError naming the
// file; the file then holds exactly the records it held before.
void appendCatchRecord(const std::filesystem::path& logFile, std::int16_t fishIndex,
                       const FishCatalog& catalog, const Clock& clock);

// Delivers the records in file order, each as soon as it is read; stops
// quietly at the end or at the first record that cannot be read. catchText
// is code page 932 bytes.
using CatchRecordSink = std::function<void(std::int16_t fishIndex, std::string_view catchText)>;
void readCatchLog(const std::filesystem::path& logFile, const CatchRecordSink& onRecord);

}  // namespace pelorin
