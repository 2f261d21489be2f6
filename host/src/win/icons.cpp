// icons.cpp - icons from the resource libraries, and image lists.
#include "win/icons.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "brimlo/afx_image_list.h"
#include "brimlo/win_user.h"
#include "win/resource_lookup.h"

namespace brimlo::win {

namespace {

// Keeps icons and image lists in two process-wide registries and hands out the addresses of the
// registered objects as handles. A handle is searched in its registry before it is followed, so an
// unregistered one gives null. LoadImageW picks an image from the resources, scales it and
// registers it as an icon; CImageList wraps a list handle and stores scaled copies of icons. The
// registries are allocated once and never deleted, so they remain usable while static objects are
// destroyed at exit.
std::unordered_map<Picture*, std::unique_ptr<Picture>>& icons() {
  static auto* all = new std::unordered_map<Picture*, std::unique_ptr<Picture>>();
  return *all;
}

std::unordered_map<ImageList*, std::unique_ptr<ImageList>>& lists() {
  static auto* all = new std::unordered_map<ImageList*, std::unique_ptr<ImageList>>();
  return *all;
}

}  // namespace

Picture* picture_of(HICON icon) {
  auto it = icons().find(reinterpret_cast<Picture*>(icon));
  return it == icons().end() ? nullptr : it->second.get();
}

HICON make_icon(Picture picture) {
  auto owned = std::make_unique<Picture>(std::move(picture));
  // The address is taken before the move empties owned. Moving the pointer does not move the
  // Picture, so the handle stays valid until the entry is erased.
  Picture* p = owned.get();
  icons()[p] = std::move(owned);
  return reinterpret_cast<HICON>(p);
}

ImageList* image_list_of(HIMAGELIST list) {
  auto it = lists().find(reinterpret_cast<ImageList*>(list));
  return it == lists().end() ? nullptr : it->second.get();
}

HIMAGELIST make_image_list(int cx, int cy, UINT flags) {
  auto owned = std::make_unique<ImageList>();
  owned->cx = cx;
  owned->cy = cy;
  owned->flags = flags;
  ImageList* p = owned.get();
  lists()[p] = std::move(owned);
  return reinterpret_cast<HIMAGELIST>(p);
}

// Erasing the entry frees the list with its images; a second call with the same handle finds
// nothing and returns false.
bool destroy_image_list(HIMAGELIST list) { return lists().erase(reinterpret_cast<ImageList*>(list)) > 0; }

Picture scaled(const Picture& from, int width, int height) {
  if (from.width == width && from.height == height) return from;
  Picture to;
  to.width = width;
  to.height = height;
  to.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // An empty source gives a picture of the requested size with all bytes zero, which is fully
  // transparent.
  if (from.width <= 0 || from.height <= 0) return to;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Takes the nearest source pixel without blending. From width 32 to 16, x 5 reads column 10
      // and the last x, 15, reads column 30, so the index stays below the source width.
      int sx = x * from.width / width, sy = y * from.height / height;
      std::copy_n(&from.rgba[(static_cast<std::size_t>(sy) * from.width + sx) * 4], 4,
                  &to.rgba[(static_cast<std::size_t>(y) * width + x) * 4]);
    }
  return to;
}

}  // namespace brimlo::win

using namespace brimlo::win;

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT) {
  // Only icons named by an integer id can be loaded; a string name gives null.
  if (type != IMAGE_ICON || !IS_INTRESOURCE(name)) return nullptr;
  const brimlo::res::Icon* icon = find_icon(static_cast<unsigned>(reinterpret_cast<UINT_PTR>(name)), instance);
  if (!icon || icon->images.empty()) return nullptr;
  const brimlo::res::IconImage* best = &icon->images.front();
  if (cx > 0 || cy > 0) {
    // The longer sides are compared. For a wanted 24, images of 16 and 48 differ by 8 and 24, so
    // 16 is taken; 16 and 32 both differ by 8, so 32 is. With no size given, the first image is
    // used.
    int want = std::max(cx, cy);
    for (const auto& image : icon->images) {
      int d = std::abs(std::max(image.width, image.height) - want);
      int best_d = std::abs(std::max(best->width, best->height) - want);
      // the nearest size; between two as near, the larger one scales down better
      if (d < best_d || (d == best_d && image.width > best->width)) best = &image;
    }
  }
  Picture picture{best->width, best->height, best->rgba};
  // A dimension of zero or less keeps the chosen image's own size on that axis.
  int width = cx > 0 ? cx : best->width, height = cy > 0 ? cy : best->height;
  // Each load registers a separate icon, which stays in memory until DestroyIcon is called with
  // its handle.
  return make_icon(scaled(picture, width, height));
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  return static_cast<HICON>(
      LoadImageW(instance, name, IMAGE_ICON, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
}

BOOL DestroyIcon(HICON icon) { return icons().erase(reinterpret_cast<Picture*>(icon)) > 0; }

BOOL BmGetIconSize(HICON icon, int* width, int* height) {
  Picture* p = picture_of(icon);
  if (!p) return FALSE;
  if (width) *width = p->width;
  if (height) *height = p->height;
  return TRUE;
}

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST handle) {
  // The same handle gives the same wrapper each time. Entries are never removed, so the
  // destructor, which would delete the list, does not run for them.
  static std::unordered_map<HIMAGELIST, std::unique_ptr<CImageList>>* temporaries =
      new std::unordered_map<HIMAGELIST, std::unique_ptr<CImageList>>();
  if (!handle) return nullptr;
  auto& slot = (*temporaries)[handle];
  if (!slot) {
    slot = std::make_unique<CImageList>();
    slot->m_hImageList = handle;
  }
  // A temporary never owns its list.
  return slot.get();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int, int) {
  // An object that already holds a list refuses a new one, because overwriting the handle would
  // leave the old list without an owner.
  if (m_hImageList || cx <= 0 || cy <= 0) return FALSE;
  m_hImageList = make_image_list(cx, cy, nFlags);
  return TRUE;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  destroy_image_list(m_hImageList);
  m_hImageList = nullptr;
  return TRUE;
}

int CImageList::Add(HICON hIcon) {
  ImageList* list = image_list_of(m_hImageList);
  Picture* p = picture_of(hIcon);
  if (!list || !p) return -1;
  // The list stores its own copy at its own size, so the caller may destroy the icon afterwards.
  // The return value is the new image's index, 0 for the first.
  list->images.push_back(scaled(*p, list->cx, list->cy));
  return static_cast<int>(list->images.size()) - 1;
}

BOOL CImageList::Remove(int nImage) {
  ImageList* list = image_list_of(m_hImageList);
  if (!list) return FALSE;
  // Index -1 empties the whole list, and succeeds even if it is already empty.
  if (nImage == -1) {
    list->images.clear();
    return TRUE;
  }
  if (nImage < 0 || nImage >= static_cast<int>(list->images.size())) return FALSE;
  // Later images move down by one: after image 1 is removed, the former image 2 has index 1, so
  // stored indices must be adjusted.
  list->images.erase(list->images.begin() + nImage);
  return TRUE;
}

int CImageList::GetImageCount() const {
  ImageList* list = image_list_of(m_hImageList);
  return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
  ImageList* list = image_list_of(m_hImageList);
  if (!list || !pImageInfo || nImage < 0 || nImage >= static_cast<int>(list->images.size())) return FALSE;
  pImageInfo->rcImage = RECT{0, 0, list->cx, list->cy};
  return TRUE;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const {
  ImageList* list = image_list_of(m_hImageList);
  if (!list) return FALSE;
  if (cx) *cx = list->cx;
  if (cy) *cy = list->cy;
  return TRUE;
}

HICON CImageList::ExtractIcon(int nImage) {
  ImageList* list = image_list_of(m_hImageList);
  if (!list || nImage < 0 || nImage >= static_cast<int>(list->images.size())) return nullptr;
  // The new icon is a copy that outlives the list; the caller releases it with DestroyIcon.
  return make_icon(list->images[static_cast<std::size_t>(nImage)]);
}
