#pragma once
// Large images read across rows (a stamp's rows are a whole image row apart)
// meet a new 4 KB page on every row; asking for 2 MB pages where the system
// offers them on request saves a TLB miss per row. Only a hint: call it on
// memory not yet touched, whole 2 MB pages inside [p, p + bytes) are advised.
#include <cstddef>

namespace Engine::detail {

void AdviseHugePages(void* p, size_t bytes);

}  // namespace Engine::detail
