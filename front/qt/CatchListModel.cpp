/*
 * Keeps every row's bytes in one string, with the offset where each row ends. append only stores;
 * the view learns of the new rows at commit, so until then count() may exceed rowCount(). The
 * offsets have 32 bits, which bounds the total text at 4 GiB.
 */
#include "front/qt/CatchListModel.h"

#include "runtime/Text.h"

namespace pelorin {

void CatchListModel::clear() {
  beginResetModel();
  text_.clear();
  ends_.clear();
  data_.clear();
  shownRows_ = 0;
  endResetModel();
}

void CatchListModel::append(const std::string& bytes) {
  text_ += bytes;
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
  data_.push_back(0);
}

void CatchListModel::commit() {
  if (count() == shownRows_) return;
  // The last row is inclusive: with 3 shown and 5 stored, rows 3 to 4 are inserted.
  beginInsertRows(QModelIndex(), shownRows_, count() - 1);
  shownRows_ = count();
  endInsertRows();
}

std::string CatchListModel::bytes(int index) const {
  const auto row = static_cast<std::size_t>(index);
  // After appending "ab" and "cde" the ends are 2 and 5, so row 1 starts at 2 and is 3 long.
  const std::uint32_t begin = row == 0 ? 0 : ends_.at(row - 1);
  return text_.substr(begin, ends_.at(row) - begin);
}

int CatchListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows_;
}

QVariant CatchListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shownRows_) return {};
  return QString::fromStdString(Text::fromBytes(bytes(index.row())).toUtf8());
}

}  // namespace pelorin
