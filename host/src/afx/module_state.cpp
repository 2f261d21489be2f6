// module_state.cpp - the process's module state and the chain of extension libraries.
#include <algorithm>
#include <vector>

#include "afx/extension_chain.h"
#include "brimlo/afx_module.h"

namespace {

// Made once and never destroyed: libraries may be deleted during exit, after
// statics of this library are gone.
std::vector<CDynLinkLibrary*>& chain() {
  static auto* libraries = new std::vector<CDynLinkLibrary*>();
  return *libraries;
}

// Deletes the libraries that match, latest first; each removes itself.
template <class Match>
void delete_libraries(Match match) {
  std::vector<CDynLinkLibrary*> doomed;
  for (CDynLinkLibrary* library : chain())
    if (match(*library)) doomed.push_back(library);
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) delete *it;
}

}  // namespace

AFX_MODULE_STATE* AfxGetModuleState() {
  static AFX_MODULE_STATE state;
  return &state;
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }

void AfxSetResourceHandle(HINSTANCE hInstResource) { AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource; }

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
  if (!hModule) return FALSE;
  // a repeated call keeps a resource library the module chose meanwhile
  if (state.bInitialized && state.hModule == hModule) return TRUE;
  state.hModule = hModule;
  state.hResource = hModule;
  state.bInitialized = TRUE;
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
  if (bAll) {
    delete_libraries([](const CDynLinkLibrary&) { return true; });
  } else if (state.hModule) {
    brimlo::afx::release_libraries_of(state.hModule);
  }
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
  chain().push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() { std::erase(chain(), this); }

namespace brimlo::afx {

std::vector<HINSTANCE> resource_search_order() {
  std::vector<HINSTANCE> order;
  auto add = [&order](HINSTANCE handle) {
    if (handle && std::find(order.begin(), order.end(), handle) == order.end()) order.push_back(handle);
  };
  add(AfxGetResourceHandle());
  for (const CDynLinkLibrary* library : chain()) add(library->m_hResource);
  return order;
}

void release_libraries_of(HMODULE module) {
  if (!module) return;
  delete_libraries([module](const CDynLinkLibrary& library) { return library.m_hModule == module; });
}

}  // namespace brimlo::afx
