// The root of the framework's classes and the run-time class records that let a document
// template create a program's document, frame and view without knowing their types.
#pragma once
#include <new>

#include "../windows.h"

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    CObject* (*m_pfnCreateObject)();
    // A new object of the class, or NULL when it has no creation function or memory is short.
    CObject* CreateObject() const;
};

class CObject {
public:
    virtual ~CObject() = default;
};

// A class names its run-time record with DECLARE_DYNCREATE in its declaration and defines it with
// IMPLEMENT_DYNCREATE in its source; RUNTIME_CLASS(name) is the record.
#define DECLARE_DYNCREATE(class_name)             \
public:                                           \
    static const CRuntimeClass class##class_name; \
    static CObject* CreateObject();

#define IMPLEMENT_DYNCREATE(class_name)                                           \
    CObject* class_name::CreateObject() { return new (std::nothrow) class_name; } \
    const CRuntimeClass class_name::class##class_name = {#class_name, &class_name::CreateObject};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)
