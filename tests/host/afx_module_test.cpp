// Module state and the extension-library chain that resource lookups search.
#include "brimlo/afx_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "afx/extension_chain.h"

namespace {

// Checks the process-wide resource handle, the setup of extension modules and the order in which
// their resources are searched. Handles are made-up multiples of 16, compared but not backed by a
// module. The fixture puts the resource handle back after each test, and the last test empties the
// library chain it filled.
HINSTANCE handle(std::uintptr_t n) { return reinterpret_cast<HINSTANCE>(n * 16); }

class AfxModule : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = AfxGetResourceHandle(); }
  void TearDown() override { AfxSetResourceHandle(saved_); }
  HINSTANCE saved_ = nullptr;
};

TEST_F(AfxModule, OneStateForTheProcess) {
  AFX_MODULE_STATE* state = AfxGetModuleState();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(AfxGetModuleState(), state);
  AfxSetResourceHandle(handle(1));
  EXPECT_EQ(AfxGetResourceHandle(), handle(1));
  EXPECT_EQ(state->m_hCurrentResourceHandle, handle(1));
  EXPECT_EQ(AfxGetInstanceHandle(), state->m_hCurrentInstanceHandle);
}

TEST_F(AfxModule, InitExtensionModule) {
  AFX_EXTENSION_MODULE state;
  // A null module is refused and the state stays uninitialized.
  EXPECT_FALSE(AfxInitExtensionModule(state, nullptr));
  EXPECT_FALSE(state.bInitialized);

  EXPECT_TRUE(AfxInitExtensionModule(state, handle(2)));
  EXPECT_TRUE(state.bInitialized);
  EXPECT_EQ(state.hModule, handle(2));
  EXPECT_EQ(state.hResource, handle(2));

  state.hResource = handle(3);  // the library keeps its resources elsewhere
  // A repeated call on an initialized state keeps the separate resource handle.
  EXPECT_TRUE(AfxInitExtensionModule(state, handle(2)));
  EXPECT_EQ(state.hModule, handle(2));
  EXPECT_EQ(state.hResource, handle(3));
}

TEST_F(AfxModule, LibrariesAreSearchedInCreationOrderWithoutDuplicates) {
  AFX_EXTENSION_MODULE one, two, three;
  ASSERT_TRUE(AfxInitExtensionModule(one, handle(10)));
  ASSERT_TRUE(AfxInitExtensionModule(two, handle(20)));
  ASSERT_TRUE(AfxInitExtensionModule(three, handle(30)));
  two.hResource = handle(21);

  // Constructing a library enters it into the chain, so most of the pointers need not be kept.
  auto* first = new CDynLinkLibrary(one);
  new CDynLinkLibrary(two);
  new CDynLinkLibrary(three);
  new CDynLinkLibrary(one);  // a second one for the same library
  auto* nulled = new CDynLinkLibrary(three);
  // A library without a resource handle adds nothing to the order.
  nulled->m_hResource = nullptr;

  // The current handle comes first and is not repeated later: with 21 current, 21 moves ahead of
  // 10.
  const struct {
    HINSTANCE current;
    std::vector<HINSTANCE> expected;
  } cases[] = {
      {nullptr, {handle(10), handle(21), handle(30)}},
      {handle(5), {handle(5), handle(10), handle(21), handle(30)}},
      {handle(21), {handle(21), handle(10), handle(30)}},
  };
  for (const auto& c : cases) {
    AfxSetResourceHandle(c.current);
    EXPECT_EQ(brimlo::afx::resource_search_order(), c.expected);
  }

  AfxSetResourceHandle(nullptr);
  // The second library for module 10 remains, but it was created later, so 10 now follows 30.
  delete first;
  EXPECT_EQ(brimlo::afx::resource_search_order(), (std::vector<HINSTANCE>{handle(21), handle(30), handle(10)}));

  AfxTermExtensionModule(one);
  EXPECT_EQ(brimlo::afx::resource_search_order(), (std::vector<HINSTANCE>{handle(21), handle(30)}));

  brimlo::afx::release_libraries_of(handle(30));
  EXPECT_EQ(brimlo::afx::resource_search_order(), (std::vector<HINSTANCE>{handle(21)}));

  new CDynLinkLibrary(three);
  // TRUE clears the whole chain, including the library of module 30 just added.
  AfxTermExtensionModule(two, TRUE);
  EXPECT_TRUE(brimlo::afx::resource_search_order().empty());
}

}  // namespace
