/*
 * Checks run-time class information and pointer-thrown exceptions on a small class tree in which
 * CCircle and CSquare both derive from CShape, itself a CObject. The first two tests walk that
 * tree through kind checks, downcasts and creation by class. The other two cover who deletes an
 * exception and how Windows error codes become causes; g_deleted carries the destructor calls of
 * CCountedException to the assertions.
 */
#include "platform/mfc/afxexcept.h"

#include <gtest/gtest.h>

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    // DYNCREATE adds creation through the runtime class, which needs a default constructor; for a
    // DYNAMIC class such as CSquare, CreateObject returns null.
    DECLARE_DYNCREATE(CCircle)
public:
    int radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape {
    DECLARE_DYNAMIC(CSquare)
};
IMPLEMENT_DYNAMIC(CSquare, CShape)

// Counts deletions to tell heap exceptions from caller-owned ones.
int g_deleted = 0;
class CCountedException : public CException {
public:
    using CException::CException;
    ~CCountedException() override { ++g_deleted; }
};

}  // namespace

TEST(RuntimeClass, KindAndDowncastFollowTheBaseChain)
{
    CCircle circle;
    CSquare square;
    CObject* obj = &circle;

    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(obj->IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_EQ(&circle, DYNAMIC_DOWNCAST(CCircle, obj));
    EXPECT_EQ(static_cast<CShape*>(&circle), DYNAMIC_DOWNCAST(CShape, obj));
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CSquare, obj));
    // A sibling with the same base is still the wrong kind, so the downcast yields null.
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CCircle, static_cast<CObject*>(&square)));
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CCircle, static_cast<CObject*>(nullptr)));

    EXPECT_STREQ("CCircle", obj->GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(RUNTIME_CLASS(CShape), RUNTIME_CLASS(CCircle)->m_pBaseClass);
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CCircle)));
}

TEST(RuntimeClass, DynamicCreation)
{
    CObject* made = RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(nullptr, made);
    CCircle* circle = DYNAMIC_DOWNCAST(CCircle, made);
    ASSERT_NE(nullptr, circle);
    EXPECT_EQ(7, circle->radius);
    delete made;
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CSquare)->CreateObject());
}

TEST(Exceptions, ThrownAsPointersAndDeleted)
{
    // Reset first, since the counter is global and the assertions expect exact totals.
    g_deleted = 0;
    try {
        throw new CCountedException();
    } catch (CException* e) {
        e->Delete();
    }
    EXPECT_EQ(1, g_deleted);

    // FALSE turns auto-delete off, as this object lives on the stack and must not reach operator
    // delete. The count stays 1 until its destructor runs at the end of the test.
    CCountedException onStack(FALSE);
    onStack.Delete();  // not auto-delete: stays alive
    EXPECT_EQ(1, g_deleted);

    try {
        CFileException::ThrowOsError(ERROR_FILE_NOT_FOUND, L"C:\\missing.txt");
    } catch (CFileException* e) {
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, e->m_lOsError);
        EXPECT_STREQ(L"C:\\missing.txt", e->m_strFileName);
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
        // Everything is read from the exception before Delete, which frees it.
        CString msg = e->GetErrorMessage();
        EXPECT_NE(-1, msg.Find(L"missing.txt")) << msg.GetString();
        e->Delete();
    }
}

TEST(Exceptions, OsErrorMapping)
{
    // The last row is a code outside the six mapped ones and expects the generic cause.
    struct {
        LONG os;
        int cause;
    } cases[] = {
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {12345, CFileException::genericException},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.cause, CFileException::OsErrorToException(c.os)) << c.os;
}
