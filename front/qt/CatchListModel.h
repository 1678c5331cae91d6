#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

// The items of List1: code page 932 bytes packed end to end and a number per
// item, so a catch log of a million lines costs a few dozen bytes a line.
// Items added during a handler reach the view in one insertion at commit(),
// not one per item.
class CatchListModel final : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  void clear();
  void append(const std::string& bytes);
  void commit();

  int count() const { return static_cast<int>(data_.size()); }
  // Not itemData/setItemData: those names are QAbstractItemModel's virtuals
  // for the roles of an index, which these would hide.
  std::int32_t number(int index) const { return data_.at(static_cast<std::size_t>(index)); }
  void setNumber(int index, std::int32_t number) {
    data_.at(static_cast<std::size_t>(index)) = number;
  }
  std::string bytes(int index) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::string text_;
  std::vector<std::uint32_t> ends_;
  std::vector<std::int32_t> data_;
  int shownRows_ = 0;
};

}  // namespace pelorin
