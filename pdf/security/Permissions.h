#pragma once

#include <cstdint>

#include "pdf/core/EncryptionSettings.h"

namespace rotulix::pdf {

// The user permissions granted by an encryption dictionary's "P": all eight
// members, less those whose bit is clear. The 40-bit level only knows the
// first four (print 4, modify 8, copy 16, annotate 32); the others also use
// form fill 256, accessibility 512, assembly 1024 and high-resolution print
// 2048.
TgtUserPermissions PermissionsFromP(std::int32_t p, TgtPDFEncryptionLevel level);

// The "P" value written for user permissions: 0xFFFFFFC0 for the 40-bit
// level, 0xFFFFF0C0 otherwise, plus the bits of the permissions granted.
// High-resolution printing is granted only together with printing.
std::int32_t PermissionValue(TgtUserPermissions permissions, TgtPDFEncryptionLevel level);

// The effective permissions of an encrypted document: the stored
// permissions, plus every member whose "P" bit is set or that is wanted (the
// second group only above the 40-bit level).
TgtUserPermissions EffectivePermissions(TgtUserPermissions stored, std::int32_t p,
                                        TgtPDFEncryptionLevel level,
                                        TgtUserPermissions wanted);

}  // namespace rotulix::pdf
