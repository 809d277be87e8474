// The workbook reader of our velkmso.dll in the mutation test of every reader: damaged copies of
// the test workbooks (tools/make-xls.py).
#include <string>

#include "libs/velkmso/xlsbook.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

volatile size_t gXlsTouched = 0;

bool ReadXls(const std::string& path)
{
    velkmso::XlsSheet sheet;
    bool ok = velkmso::ReadXlsFile(path.c_str(), &sheet) == velkmso::kXlsOk;
    size_t sum = 0;
    for (int32_t column = 0; column < 4; ++column)
        for (const std::string& text : velkmso::XlsReadColumn(sheet, column, 1, 65536, ','))
            sum += text.size();
    gXlsTouched = sum;
    return ok;
}

}  // namespace

TEST_F(Readers, ExcelWorkbook)
{
    ReaderSpec spec {"xls workbook", Seeds(kTestData / "libs/velkmso/data", ".xls"),
                     CaseFile("x.xls")};
    spec.text = false;
    spec.truncationFails = true;  // every sector of these workbooks is needed
    spec.read = ReadXls;
    Run(spec);
}

}  // namespace mutation
