// afx_module.h - the class library's module state and extension libraries.
#pragma once

#include "brimlo/afx_collections.h"
#include "brimlo/win_types.h"

/// The state of the running application. There is one for the process:
/// modules loaded into the host share it, as extension libraries share the
/// application's state.
struct AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;
  LPCWSTR m_lpszCurrentAppName = nullptr;  ///< not owned; set by the host
};

AFX_MODULE_STATE* AfxGetModuleState();
HINSTANCE AfxGetInstanceHandle();
/// The library resources are loaded from first (CString::LoadString and the
/// dialog library); the extension libraries are searched after it.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);

/// An extension library's record of itself, usually a static of the library.
struct AFX_EXTENSION_MODULE {
  BOOL bInitialized = FALSE;
  HMODULE hModule = nullptr;
  HMODULE hResource = nullptr;  ///< where its resources are; may be changed before a CDynLinkLibrary is made
};

/// Records hModule as the library and its resource library. FALSE for a null
/// module. A second call for the same module changes nothing.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
/// Deletes the CDynLinkLibrary objects of this library, or of every library
/// when bAll is TRUE.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

/// An extension library taking part in resource lookup. Creating one appends
/// it to the process-wide chain, searched in creation order after the current
/// resource handle; destroying it removes it. Made with new; deleted by
/// AfxTermExtensionModule or when the host unloads the library.
class CDynLinkLibrary : public CObject {
 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
  ~CDynLinkLibrary() override;

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;
};
