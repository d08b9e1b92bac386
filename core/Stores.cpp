#include "core/Stores.h"

#include <cstdlib>  // std::calloc, std::free, std::abort

namespace zq {

void StoresDeleter::operator()(Stores* stores) const { std::free(stores); }

StoresPtr MakeStores() {
  // Stores is an aggregate, so the zero bytes from calloc are a Stores whose
  // members are all zero; the one member that starts elsewhere is set here.
  auto* stores = static_cast<Stores*>(std::calloc(1, sizeof(Stores)));
  if (stores == nullptr) std::abort();  // as an allocation failure of new ends the program
  stores->notepad.lastGroup = NotepadStore::kGroups - 1;
  return StoresPtr(stores);
}

}  // namespace zq
