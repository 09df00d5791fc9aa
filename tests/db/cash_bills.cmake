# Cash register entries, balances and day lists; the bill book; attachments.
app_add_test(tst_cash LIBS app_db)
app_add_test(tst_bills LIBS app_db)
app_add_test(tst_images LIBS app_db)
