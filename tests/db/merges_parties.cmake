# Merges of server businesses, parties, ledger entries, attachments, cash
# entries and bills.
app_add_test(tst_merge_parties LIBS app_db TIMEOUT 300)
app_add_test(tst_merge_ledger LIBS app_db)
app_add_test(tst_merge_cash LIBS app_db)
# The gate every record from outside passes, and the one amount rule of the readers.
app_add_test(tst_recordgate LIBS app_db)
