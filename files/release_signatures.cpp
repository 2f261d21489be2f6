// release_signatures.cpp - the table of older release signatures and its lookup.
#include "files/release_signatures.h"

#include <cstring>

// Only releases older than AC1018: a drawing of that release or a newer one
// that the host refuses is treated like a file that is no drawing.
const char* const g_releaseSignatures[kReleaseSignatureCount] = {
    "MC0.0",  "AC1.2",  "AC1.3",  "AC1.40", "AC1.50", "AC2.10", "AC2.21", "AC2.22",
    "AC1001", "AC1002", "AC1003", "AC1004", "AC1005", "AC1006", "AC1007", "AC1008",
    "AC1009", "AC1010", "AC1011", "AC1012", "AC1013", "AC1014", "AC1500", "AC1015",
};

const char* FindReleaseSignature(const char* head) {
  for (const char* signature : g_releaseSignatures)
    if (std::strcmp(head, signature) == 0) return signature;
  return nullptr;
}
