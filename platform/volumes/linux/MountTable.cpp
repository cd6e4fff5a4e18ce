/*
 * Reads a mountinfo file with libmount into plain records, one for each entry in file order. The
 * libmount table and iterator are freed on each return.
 */
#include "MountTable.h"

#include <libmount/libmount.h>

#include <memory>

namespace platform {

namespace {

struct TableDeleter {
    void operator()(libmnt_table* table) const { mnt_unref_table(table); }
};
struct IteratorDeleter {
    void operator()(libmnt_iter* iterator) const { mnt_free_iter(iterator); }
};

std::string TextOrEmpty(const char* text)
{
    // libmount gives null for fields an entry lacks; these become empty strings.
    return text == nullptr ? std::string{} : std::string(text);
}

} // namespace

std::vector<MountedFileSystem> ReadMountTable(const std::filesystem::path& mountInfo)
{
    std::vector<MountedFileSystem> mounts;
    const std::unique_ptr<libmnt_table, TableDeleter> table(
        mnt_new_table_from_file(mountInfo.c_str()));
    const std::unique_ptr<libmnt_iter, IteratorDeleter> iterator(mnt_new_iter(MNT_ITER_FORWARD));
    // An unreadable file or a failed allocation gives an empty list.
    if (!table || !iterator)
        return mounts;
    libmnt_fs* fs = nullptr;
    // mnt_table_next_fs returns 0 while it yields an entry and nonzero at the end or on an error.
    while (mnt_table_next_fs(table.get(), iterator.get(), &fs) == 0) {
        mounts.push_back({TextOrEmpty(mnt_fs_get_target(fs)), TextOrEmpty(mnt_fs_get_source(fs)),
                          TextOrEmpty(mnt_fs_get_fstype(fs)), mnt_fs_get_devno(fs),
                          mnt_fs_is_netfs(fs) != 0, mnt_fs_is_pseudofs(fs) != 0});
    }
    return mounts;
}

} // namespace platform
