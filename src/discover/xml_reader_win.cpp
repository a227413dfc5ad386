// ReadXml through XmlLite, Windows' own pull parser. xmllite.dll is looked up at run time, as
// the mingw toolchain has no import library for it; every Windows since XP SP3 has it.
#include <windows.h>
// After windows.h, on which they depend.
#include <objbase.h>
#include <xmllite.h>

#include <string>

#include "discover/xml_reader.h"
#include "platform/wide_text_win.h"

namespace querlo::discover {

namespace {

using CreateReader = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

CreateReader ReaderFactory() {
  static const CreateReader factory = [] {
    // From the system's folder by its full path: never a DLL of that name beside the program.
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return CreateReader{};
    HMODULE module = LoadLibraryW((std::wstring(folder) + L"\\xmllite.dll").c_str());
    return module ? reinterpret_cast<CreateReader>(
                        reinterpret_cast<void*>(GetProcAddress(module, "CreateXmlReader")))
                  : nullptr;
  }();
  return factory;
}

// Releases a COM interface on every way out.
template <typename T>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (pointer_) pointer_->Release();
  }
  T* operator->() const { return pointer_; }
  T* get() const { return pointer_; }
  T** out() { return &pointer_; }

 private:
  T* pointer_ = nullptr;
};

// A stream over a copy of the bytes, which the stream owns and frees.
bool StreamOver(std::string_view bytes, Com<IStream>& stream) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
  if (memory == nullptr) return false;
  void* at = GlobalLock(memory);
  if (at == nullptr) {
    GlobalFree(memory);
    return false;
  }
  if (!bytes.empty()) CopyMemory(at, bytes.data(), bytes.size());
  GlobalUnlock(memory);
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream.out()))) {
    GlobalFree(memory);
    return false;
  }
  ULARGE_INTEGER size;
  size.QuadPart = bytes.size();
  stream->SetSize(size);
  return true;
}

std::string LocalName(IXmlReader* reader) {
  const wchar_t* name = nullptr;
  UINT length = 0;
  if (FAILED(reader->GetLocalName(&name, &length)) || name == nullptr) return {};
  return Utf8FromWide(std::wstring_view(name, length));
}

std::string Value(IXmlReader* reader) {
  const wchar_t* value = nullptr;
  UINT length = 0;
  if (FAILED(reader->GetValue(&value, &length)) || value == nullptr) return {};
  return Utf8FromWide(std::wstring_view(value, length));
}

bool ReadElement(IXmlReader* reader, std::vector<XmlElement>& elements,
                 std::vector<std::size_t>& open) {
  XmlElement element;
  element.name = LocalName(reader);
  UINT depth = 0;
  reader->GetDepth(&depth);
  element.depth = static_cast<int>(depth);
  const bool empty = reader->IsEmptyElement() != FALSE;
  for (HRESULT at = reader->MoveToFirstAttribute(); at == S_OK; at = reader->MoveToNextAttribute())
    element.attributes.emplace_back(LocalName(reader), Value(reader));
  reader->MoveToElement();
  if (elements.size() >= kMostXmlElements) return false;
  elements.push_back(std::move(element));
  if (!empty) open.push_back(elements.size() - 1);
  return true;
}

const char kDoctype[] = "it declares a document type, which Querlo does not read";

bool Read(IXmlReader* reader, std::vector<XmlElement>& elements, std::string& error) {
  std::vector<std::size_t> open;
  XmlNodeType type = XmlNodeType_None;
  HRESULT step = S_OK;
  while ((step = reader->Read(&type)) == S_OK) {
    switch (type) {
      case XmlNodeType_DocumentType:
        error = kDoctype;
        return false;
      case XmlNodeType_Element:
        if (!ReadElement(reader, elements, open)) {
          error = "it holds too many elements";
          return false;
        }
        break;
      case XmlNodeType_EndElement:
        if (!open.empty()) open.pop_back();
        break;
      case XmlNodeType_Text:
      case XmlNodeType_CDATA:
        if (!open.empty()) elements[open.back()].text += Value(reader);
        break;
      default:
        break;
    }
  }
  if (step != S_FALSE || elements.empty()) {
    error = "it is no well-formed XML";
    return false;
  }
  return true;
}

}  // namespace

bool ReadXml(std::string_view bytes, std::vector<XmlElement>& elements, std::string& error) {
  elements.clear();
  if (HoldsDoctype(bytes)) {
    error = kDoctype;
    return false;
  }
  const CreateReader factory = ReaderFactory();
  Com<IXmlReader> reader;
  Com<IStream> stream;
  if (factory == nullptr ||
      FAILED(factory(__uuidof(IXmlReader), reinterpret_cast<void**>(reader.out()), nullptr)) ||
      !StreamOver(bytes, stream)) {
    error = "Windows' XML reader (xmllite.dll) is not at hand";
    return false;
  }
  reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
  // The DTD is prohibited, so no entity of the document's own can be declared; should one be,
  // a single expansion is the most. (0 here would mean no limit at all.)
  reader->SetProperty(XmlReaderProperty_MaxEntityExpansion, 1);
  if (FAILED(reader->SetInput(stream.get()))) {
    error = "it could not be read";
    return false;
  }
  if (!Read(reader.get(), elements, error)) {
    elements.clear();
    return false;
  }
  return true;
}

}  // namespace querlo::discover
