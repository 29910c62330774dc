// Raw print jobs to a file printer: each finished job is appended as it was written.
#include "RawPrint.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

bool Job(HANDLE printer, const std::string& bytes, const char* dataType = "RAW") {
    DOC_INFO_1 info{"printer", nullptr, dataType};
    if (!StartDocPrinter(printer, 1, reinterpret_cast<const BYTE*>(&info))) return false;
    StartPagePrinter(printer);
    DWORD written = 0;
    bool ok = WritePrinter(printer, bytes.data(), static_cast<DWORD>(bytes.size()), &written) &&
              written == bytes.size();
    EndPagePrinter(printer);
    return EndDocPrinter(printer) && ok;
}

TEST(RawPrintTest, AFilePrinterAppendsEachJobWhenItEnds) {
    testing_support::TempDir dir;
    const std::string path = dir.file("out.prn");
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterA(("file:" + path).c_str(), &printer, nullptr));
    const std::string first("\x1B\x2A\x21\x00\x01", 5);
    ASSERT_TRUE(Job(printer, first));
    ASSERT_TRUE(Job(printer, "\r\n"));
    EXPECT_EQ(testing_support::ReadBytes(path), first + "\r\n");

    // Bytes outside a job, and other data types, are refused; a job cannot start twice.
    DWORD written = 7;
    EXPECT_FALSE(WritePrinter(printer, "x", 1, &written));
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(Job(printer, "x", "EMF"));
    DOC_INFO_1 info{"printer", nullptr, "RAW"};
    ASSERT_NE(StartDocPrinter(printer, 1, reinterpret_cast<const BYTE*>(&info)), 0u);
    EXPECT_EQ(StartDocPrinter(printer, 1, reinterpret_cast<const BYTE*>(&info)), 0u);
    EXPECT_TRUE(EndDocPrinter(printer));
    EXPECT_TRUE(ClosePrinter(printer));
    EXPECT_FALSE(ClosePrinter(printer));
    EXPECT_EQ(testing_support::ReadBytes(path), first + "\r\n");
}

TEST(RawPrintTest, PrintersThatDoNotExistCannotBeOpened) {
    HANDLE printer = reinterpret_cast<HANDLE>(1);
    EXPECT_FALSE(OpenPrinterA("", &printer, nullptr));
    EXPECT_EQ(printer, nullptr);
    EXPECT_FALSE(OpenPrinterA("file:", &printer, nullptr));
    EXPECT_FALSE(OpenPrinterA("no queue of this name", &printer, nullptr));
    // A folder that does not exist takes no job.
    ASSERT_TRUE(OpenPrinterA("file:/nonexistent-folder/x.prn", &printer, nullptr));
    EXPECT_FALSE(Job(printer, "x"));
    ClosePrinter(printer);
}

}  // namespace
