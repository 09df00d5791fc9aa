# Merges of server businesses, parties, ledger entries, attachments, cash
# entries and bills.
app_add_test(tst_merge_parties LIBS app_db)
app_add_test(tst_merge_ledger LIBS app_db)
app_add_test(tst_merge_cash LIBS app_db)
