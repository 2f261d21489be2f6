// profiles.h - the product's root key and the named profiles below it. The
// current profile's name is the default value of <root>\Profiles.
#pragma once

#include <string>

namespace brimlo::profile {

/// The key of this product release under HKEY_CURRENT_USER.
const wchar_t* product_root_key();

/// The current profile; "Default" is made and made current when none is set.
std::wstring current_profile();

/// Makes <root>\Profiles\<name> (an existing one keeps the case of its name)
/// and the current profile; false for a name that is not one key name or when
/// the store cannot be saved.
bool select_profile(const std::wstring& name);

}  // namespace brimlo::profile
