#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

template <class T>
class Pool;

/// Names an item of a pool until that item is removed; empty by default. It must not be used
/// after the pool itself has gone.
template <class T>
class Handle {
public:
    Handle() = default;

    /// Null when empty or dead.
    [[nodiscard]] T* get() const { return pool_ ? pool_->find(index_, generation_) : nullptr; }
    /// Removes the item, if it is still there.
    void remove() const {
        if (get()) pool_->remove(index_);
    }
    bool operator==(const Handle&) const = default;

private:
    friend class Pool<T>;
    Handle(Pool<T>* pool, std::uint32_t index, std::uint32_t generation)
        : pool_(pool), index_(index), generation_(generation) {}

    Pool<T>* pool_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

/// Owns items and hands out generation-checked handles to them.
template <class T>
class Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    /// One by one, since an item's destructor may still use handles to the others.
    ~Pool() {
        for (std::uint32_t index = 0; index < places_.size(); ++index) remove(index);
    }

    Handle<T> add(std::unique_ptr<T> item) {
        if (free_.empty()) {
            free_.push_back(static_cast<std::uint32_t>(places_.size()));
            places_.emplace_back();
        }
        const std::uint32_t index = free_.back();
        free_.pop_back();
        places_[index].item = std::move(item);
        return {this, index, places_[index].generation};
    }

    [[nodiscard]] std::size_t size() const { return places_.size() - free_.size(); }

private:
    friend class Handle<T>;
    struct Place {
        std::unique_ptr<T> item;
        std::uint32_t generation = 0;
    };

    T* find(std::uint32_t index, std::uint32_t generation) const {
        return places_[index].generation == generation ? places_[index].item.get() : nullptr;
    }
    void remove(std::uint32_t index) {
        const std::unique_ptr<T> item = std::move(places_[index].item);
        ++places_[index].generation;
        if (item) free_.push_back(index);
    }

    std::vector<Place> places_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine
