#pragma once
// What the uninstaller could not remove, and why, as the line the completion window adds below
// "Un-Install Complete!".

#include <string>
#include <utility>
#include <vector>

namespace uninstaller {

class Leftovers {
public:
    void Add(std::string item, std::string reason);
    bool Empty() const { return items_.empty(); }

    // "Not removed: a, b (reason); c (other reason)", items of one reason together, in the
    // order they were added.
    std::string Line() const;

private:
    std::vector<std::pair<std::string, std::string>> items_; // item, reason
};

// Why unlinking a file of the folder failed with errno `error`, in a few words.
std::string FileRemovalProblem(int error, bool folderIsRoots);

} // namespace uninstaller
