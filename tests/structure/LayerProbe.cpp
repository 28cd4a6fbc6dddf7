// Compiled by the layer checks: PROBE_SEEN names a header the library under
// test must see, PROBE_UNSEEN (when given) one it must not. The first comes
// first, so that a check of the second cannot pass on flags that see nothing.
#include PROBE_SEEN
#ifdef PROBE_UNSEEN
#include PROBE_UNSEEN
#endif
