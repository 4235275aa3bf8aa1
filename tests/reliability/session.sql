-- A store, a branch and two customers; CARLOS LIMA has two open credit vouchers with items, one settled
-- earlier, and a balance of 180.00.
INSERT INTO configuracao (Nome, Endereco, Cidade, Estado) VALUES ('LOJA CENTRO', 'RUA XV, 100', 'CURITIBA', 'PR');
INSERT INTO filial (Codigofilial, Nomefilial) VALUES (1, 'MATRIZ');
INSERT INTO cliente (CodigoCliente, Nome) VALUES (31, 'CARLOS LIMA'), (27, 'ANA PAULA');
INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, baixado, hora) VALUES
    (5001, 31, 'CARLOS LIMA', CURDATE(), 150.75, 0, 'N', '10:00:00'),
    (5002, 31, 'CARLOS LIMA', CURDATE(), 49.25, 0, 'N', '10:05:00'),
    (5000, 31, 'CARLOS LIMA', CURDATE(), 0, 20, 'S', '09:00:00'),
    (6001, 27, 'ANA PAULA', CURDATE(), 77.00, 0, 'N', '11:00:00');
INSERT INTO itensvales (Codigonota, Data, Codigoproduto, Produto, Qt, Preco) VALUES
    (5001, CURDATE(), 1, 'CAMISA', 1, 150.75),
    (5002, CURDATE(), 2, 'MEIA', 1, 49.25);
