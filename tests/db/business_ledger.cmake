# Businesses, parties and banks, ledger entries and balances, party reports.
app_add_test(tst_business LIBS app_db)
app_add_test(tst_parties LIBS app_db)
app_add_test(tst_ledger LIBS app_db)
# The party sums the list keeps, after every road that writes entries.
app_add_test(tst_partysums LIBS app_db)
app_add_test(tst_reports LIBS app_db)
app_add_test(tst_billnotes LIBS app_db)
