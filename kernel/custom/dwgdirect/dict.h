// The named-objects dictionary of the exchange model: nested dictionaries whose entries hold a
// dictionary or a multiline style; every other kind of value is dropped on the way in.
#pragma once

#include <map>
#include <vector>

#include "kernel/custom/dwgdirect/color.h"
#include "kernel/custom/dwgdirect/symref.h"
#include "libs/velkdwg/records.h"

// Holds a tree of named values that can be read from exchange records or the stored form, merged,
// and written back to either. A dictionary owns its nodes and a node owns its value, so deleting
// the top dictionary frees the whole tree. A multiline style points back to the dictionary it
// lives in and, unlike a dictionary, is counted: its last Release takes its node out of that
// dictionary. Names are not kept unique by AddNode; the merging methods look a name up first.
class CDictionary;

struct CDictNode {
    CDictNode(const char* name, CBasic* value);
    CDictNode(CDictionary* owner, const CDictNode& source);
    CDictNode(CDictionary* owner, const velkdwg::DictEntry& entry);
    ~CDictNode();
    // Both pointers are owned, so a memberwise copy would delete them twice. A copy needs the new
    // owner, as the second constructor asks for.
    CDictNode(const CDictNode&) = delete;
    CDictNode& operator=(const CDictNode&) = delete;

    char* name;
    CBasic* value;  // owned: a CDictionary, a CMLineStyle, or null
};

class CDictionary : public CBasic {
public:
    explicit CDictionary(CRoot* root) : CBasic(root, 0) { }
    CDictionary(const CDictionary& source, CRoot* root);
    CDictionary(CRoot* root, const velkdwg::DictionaryRecord& record);
    ~CDictionary() override;

    int32_t GetType() const override { return kDwgDictionary; }
    void Dump(TagWriter* w) const override;
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    // Dictionaries belong to their root and node; nobody counts them.
    int32_t AddRef() override;
    void Release() override;

    void AddNode(const char* name, CBasic* value);
    CDictNode* FindNode(const char* name) const;
    void RemoveValue(const CBasic* value);
    const std::vector<CDictNode*>& GetNodes() const { return nodes; }
    void Merge(const CDictionary& other);
    void MergeRecord(const velkdwg::DictionaryRecord& record);
    velkdwg::DictionaryRecord* ToRecord() const;

private:
    // Owned, in the order of adding; Save, Dump and ToRecord keep that order.
    std::vector<CDictNode*> nodes;
};

struct CMLineStyleElement {
    // Kept as a handle reference bound to the style's root, so the element does not own the line
    // type.
    DwgHandleRef lineType;
    CColor colour;
    double offset = 0;
};

class CMLineStyle : public CBasic {
public:
    explicit CMLineStyle(CDictionary* owner);
    CMLineStyle(CDictionary* owner, const velkdwg::MLineStyleRecord& record);
    CMLineStyle(const CMLineStyle& source, CDictionary* target, DwgHandle handle);
    ~CMLineStyle() override;

    int32_t GetType() const override { return kDwgMLineStyle; }
    void Dump(TagWriter* w) const override;
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    void Release() override;

    const char* GetName() const { return name; }
    const char* GetDescription() const { return description; }
    double GetFirstAngle() const { return firstAngle; }
    double GetSecondAngle() const { return secondAngle; }
    const CColor& GetFill() const { return fill; }
    uint8_t GetFlags() const { return flags; }
    const std::vector<CMLineStyleElement*>& GetElements() const { return elements; }
    void Set(const char* name, const char* description, double first, double second,
             const CColor& fill, uint8_t flags);
    void AddElement(DwgHandle lineType, const CColor& colour, double offset);
    void GatherHandles(std::map<DwgHandle, int32_t>* handles) const;
    velkdwg::MLineStyleRecord* ToRecord() const;

private:
    // Not owned. Cleared by the last Release, and must otherwise outlive the style.
    CDictionary* owner;
    std::vector<CMLineStyleElement*> elements;
    // A heap copy owned by the style, like name; both are null until set, which GetMemSize and
    // Dump allow for.
    char* description = nullptr;
    char* name = nullptr;
    double firstAngle = 0;
    double secondAngle = 0;
    CColor fill;
    // In the stored form's bit order; the record's fields are mapped to it on the way in and out.
    uint8_t flags = 0;
};
