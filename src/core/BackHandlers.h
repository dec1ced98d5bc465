#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace hl {

// What lies over a screen without being one of its dialogs (the shop's payment overlay and page)
// answers Back after the dialogs and before the screen itself. The latest handler is asked first;
// one that returns true took the press.
class BackHandlers {
  public:
    using Handler = std::function<bool()>;

    static void Add(const void* owner, Handler handler) {
        Remove(owner);
        List().emplace_back(owner, std::move(handler));
    }
    static void Remove(const void* owner) {
        auto& list = List();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [owner](const auto& entry) { return entry.first == owner; }),
                   list.end());
    }
    static bool Handle() {
        // A copy: a handler may remove itself or another.
        const auto list = List();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->second && it->second()) return true;
        return false;
    }

  private:
    static std::vector<std::pair<const void*, Handler>>& List() {
        static std::vector<std::pair<const void*, Handler>> list;
        return list;
    }
};

}  // namespace hl
