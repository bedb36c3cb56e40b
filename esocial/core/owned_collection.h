#pragma once
// Ownership patterns of the eSocial event data classes. Every group class and
// every event class is written on these three forms:
//
// 1. A group that always exists is a plain member object, created and freed
//    with its holder:
//        struct TEndereco { TBrasil Brasil; TExterior Exterior; };
//
// 2. An optional group exists only once it has been read. Its getter, named
//    as the group, creates it on first call; the predicate `<name>Inst()`
//    tells whether it exists and never creates it. Writers test the predicate
//    before writing the group, so reading the getter is what makes the group
//    appear in the document:
//        class TVerbasResc {
//         public:
//          TInfoMV& infoMV() { return MakeOnFirstRead(FinfoMV); }
//          bool infoMVInst() const { return FinfoMV != nullptr; }
//         private:
//          std::unique_ptr<TInfoMV> FinfoMV;
//        };
//
// 3. A repeated group is a TOwnedCollection<Item>. Items are owned one by one,
//    so a reference returned by Add/New or Items stays valid while more items
//    are added (and while other items are deleted); the collection frees its
//    items. Add runs the item's constructor, which creates its own parts:
//        TDependenteCollectionItem& dep = trabalhador.Dependente.Add();
//        dep.nmDep = "...";
//        for (auto& item : trabalhador.Dependente) ...
//    Named collection classes are aliases of the template, or thin subclasses
//    where a collection needs more (an extra spelling of Add, say).

#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Creates the group held by `slot` on first use and returns it.
template <class T>
T& MakeOnFirstRead(std::unique_ptr<T>& slot) {
  if (!slot) slot = std::make_unique<T>();
  return *slot;
}

// An ordered list of owned items whose addresses stay stable.
template <class T>
class TOwnedCollection {
  using Slots = std::vector<std::unique_ptr<T>>;

  // Iterates over the items themselves rather than their owning pointers.
  template <class Item, class SlotIterator>
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = std::remove_const_t<Item>;
    using difference_type = std::ptrdiff_t;
    using pointer = Item*;
    using reference = Item&;

    Iterator() = default;
    explicit Iterator(SlotIterator it) : it_(it) {}

    reference operator*() const { return **it_; }
    pointer operator->() const { return it_->get(); }
    reference operator[](difference_type n) const { return *it_[n]; }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    Iterator operator++(int) { return Iterator(it_++); }
    Iterator& operator--() {
      --it_;
      return *this;
    }
    Iterator operator--(int) { return Iterator(it_--); }
    Iterator& operator+=(difference_type n) {
      it_ += n;
      return *this;
    }
    Iterator& operator-=(difference_type n) {
      it_ -= n;
      return *this;
    }
    friend Iterator operator+(Iterator a, difference_type n) { return a += n; }
    friend Iterator operator+(difference_type n, Iterator a) { return a += n; }
    friend Iterator operator-(Iterator a, difference_type n) { return a -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.it_ - b.it_; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.it_ == b.it_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.it_ <=> b.it_; }

   private:
    SlotIterator it_{};
  };

 public:
  using value_type = T;
  using iterator = Iterator<T, typename Slots::iterator>;
  using const_iterator = Iterator<const T, typename Slots::const_iterator>;

  TOwnedCollection() = default;
  TOwnedCollection(TOwnedCollection&&) noexcept = default;
  TOwnedCollection& operator=(TOwnedCollection&&) noexcept = default;
  TOwnedCollection(const TOwnedCollection&) = delete;
  TOwnedCollection& operator=(const TOwnedCollection&) = delete;

  // Appends a new item and returns it.
  T& New() { return *items_.emplace_back(std::make_unique<T>()); }
  T& Add() { return New(); }
  // Appends an item built elsewhere (of a class derived from T, say).
  T& Add(std::unique_ptr<T> item) {
    if (!item) throw std::invalid_argument("TOwnedCollection::Add: no item");
    return *items_.emplace_back(std::move(item));
  }

  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }

  // The item at `index`; std::out_of_range outside 0 .. Count() - 1.
  T& Items(int index) { return *items_.at(CheckedIndex(index)); }
  const T& Items(int index) const { return *items_.at(CheckedIndex(index)); }
  T& operator[](int index) { return Items(index); }
  const T& operator[](int index) const { return Items(index); }

  // Frees the item at `index`; the other items keep their addresses.
  void Delete(int index) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(index)));
  }
  void Clear() { items_.clear(); }

  iterator begin() { return iterator(items_.begin()); }
  iterator end() { return iterator(items_.end()); }
  const_iterator begin() const { return const_iterator(items_.begin()); }
  const_iterator end() const { return const_iterator(items_.end()); }

 private:
  std::size_t CheckedIndex(int index) const {
    if (index < 0 || index >= Count())
      throw std::out_of_range("TOwnedCollection: index " + std::to_string(index) +
                              " outside a list of " + std::to_string(Count()) + " items");
    return static_cast<std::size_t>(index);
  }

  Slots items_;
};
