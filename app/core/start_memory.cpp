/*
 * Hands memory back to the system on Linux with glibc; elsewhere both functions do nothing. For
 * the relocation tables, findOwnObject locates the loaded object holding this code, the dynamic
 * section gives each table's address and size, and dropPages lets go of the whole pages found
 * inside one read-only segment. Trimming the heap is independent of that path.
 */
#include "core/start_memory.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

struct Table {
    std::uintptr_t start = 0;
    std::size_t size = 0;
};

struct OwnObject {
    std::uintptr_t probe = 0; // an address inside this library
    bool found = false;
    std::uintptr_t base = 0;
    const ElfW(Phdr) *phdr = nullptr;
    ElfW(Half) phnum = 0;
};

// dl_iterate_phdr calls this for one loaded object after another; returning 1 ends the walk, 0
// moves on.
int findOwnObject(dl_phdr_info *info, size_t, void *data)
{
    auto *own = static_cast<OwnObject *>(data);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        const std::uintptr_t from = info->dlpi_addr + ph.p_vaddr;
        if (own->probe >= from && own->probe < from + ph.p_memsz) {
            own->found = true;
            own->base = info->dlpi_addr;
            own->phdr = info->dlpi_phdr;
            own->phnum = info->dlpi_phnum;
            return 1;
        }
    }
    return 0;
}

// The loader may have turned an entry of the dynamic section into an address already.
std::uintptr_t addressOf(std::uintptr_t value, std::uintptr_t base) { return value < base ? value + base : value; }

// Whole pages of a table that lie in a read-only, non-executable segment of the file: such a page
// is the file's own and never written, so dropping it loses nothing.
std::size_t dropPages(const OwnObject &own, Table table)
{
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // The start rounds up and the end down, so a page shared with neighbouring data stays. With
    // 4096-byte pages, a table at 0x1100 of 0x3000 bytes gives 0x2000 to 0x4000, two pages.
    const std::uintptr_t from = (table.start + page - 1) & ~(page - 1);
    const std::uintptr_t to = (table.start + table.size) & ~(page - 1);
    // An absent table still has start 0, and one smaller than a page can round to an empty or
    // reversed range.
    if (!table.start || to <= from)
        return 0;
    for (ElfW(Half) i = 0; i < own.phnum; ++i) {
        const ElfW(Phdr) &ph = own.phdr[i];
        // The flags must be exactly PF_R: in a writable private segment MADV_DONTNEED would throw
        // away changes made since loading.
        if (ph.p_type != PT_LOAD || ph.p_flags != PF_R)
            continue;
        const std::uintptr_t segment = own.base + ph.p_vaddr;
        if (from < segment || to > segment + ph.p_filesz)
            continue;
        if (madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED) == 0)
            return to - from;
        return 0;
    }
    return 0;
}

} // namespace

std::size_t releaseRelocationTables()
{
    OwnObject own;
    // The function's own address is the probe, so the search depends on neither the library's name
    // nor its load address.
    own.probe = reinterpret_cast<std::uintptr_t>(&releaseRelocationTables);
    dl_iterate_phdr(findOwnObject, &own);
    if (!own.found)
        return 0;
    const ElfW(Dyn) *dynamic = nullptr;
    for (ElfW(Half) i = 0; i < own.phnum; ++i) {
        if (own.phdr[i].p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn) *>(own.base + own.phdr[i].p_vaddr);
    }
    if (!dynamic)
        return 0;
    Table rela, plt, relr;
    // Address and size are separate entries in no fixed order, so the pages are dropped only after
    // the whole walk.
    for (const ElfW(Dyn) *d = dynamic; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
        case DT_RELA:
            rela.start = addressOf(d->d_un.d_ptr, own.base);
            break;
        case DT_RELASZ:
            rela.size = d->d_un.d_val;
            break;
        case DT_JMPREL:
            plt.start = addressOf(d->d_un.d_ptr, own.base);
            break;
        case DT_PLTRELSZ:
            plt.size = d->d_un.d_val;
            break;
#ifdef DT_RELR
        case DT_RELR:
            relr.start = addressOf(d->d_un.d_ptr, own.base);
            break;
        case DT_RELRSZ:
            relr.size = d->d_un.d_val;
            break;
#endif
        default:
            break;
        }
    }
    // The call slots' table too: the library is bound at once (every symbol resolved at load).
    return dropPages(own, rela) + dropPages(own, plt) + dropPages(own, relr);
}

bool releaseFreedHeap() { return malloc_trim(0) == 1; }

#else

std::size_t releaseRelocationTables() { return 0; }
bool releaseFreedHeap() { return false; }

#endif
